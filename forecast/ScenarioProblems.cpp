/*
 * Builds the list of findings for a scenario, the editor's first and the game's after them. The
 * game's part comes from PcForecast, which needs PC text: either the loaded file as it stands or
 * the text a PC save would give. ScenarioProblems chooses between these for an open document and
 * reuses the forecast kept with the loaded file. FileProblemsInParts does the same for a file just
 * read, working out the game's part on a second thread, and FileProblems joins its parts into one
 * list. RefusedFileProblems serves a text that gave no scenario, so it has only the load report to
 * go by.
 */
#include "forecast/ScenarioProblems.h"

#include <future>

#include "forecast/GameForecast.h"
#include "formats/PcScenario.h"

namespace zarnith {

namespace {

using forecast::PcForecast;

void Append(Findings& to, Findings from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// What a load left out, then what it cut, both by their place in the file.
Findings FromTheLoad(const LoadedScenarioFile& file) {
    Findings found = LeftOutFindings(file.Skipped, file.Format);
    Append(found, CutFindings(file.Cut));
    return found;
}

Finding Note(std::string text) {
    Finding f;
    f.Source = Finding::Group::Game;
    f.Text = std::move(text);
    return f;
}

// For a file the game does not read itself.
std::string NotReadNote(ScenarioFormat format) {
    return "The game reads PC files only: its findings are about the PC file the editor would "
           "write from this " +
           std::string(FormatOf(format).Title()) + " scenario.";
}

// The game's findings on the PC text the editor would save now; where the
// PC save refuses the scenario, why, as the save says it.
void ForecastOfSave(Findings& all, const ScenarioModel& model, std::string_view scenarioNumber,
                    int mission, const PcForecast* loaded = nullptr) {
    // WritePcScenario is reached only once the save check has passed; a refusal gives one note in
    // place of the whole forecast.
    if (const Result<> save = FormatOf(ScenarioFormat::Pc).CheckSave(model); !save) {
        all.push_back(
            Note("The game's findings need the PC file the editor would save, and the "
                 "PC save refuses this scenario: " +
                 save.Error()));
        return;
    }
    // `loaded` is null when there is no loaded PC file to compare with.
    Append(all, PcForecast(WritePcScenario(model, scenarioNumber), mission)
                    .Differences("The saved file", loaded));
}

// The loaded file's forecast and what it says, kept with the file.
struct LoadedForecast {
    std::shared_ptr<const PcForecast> Forecast;
    Findings Said;
};

// Gives the kept forecast of the loaded file, building it on first use or when the mission
// changes. `all` chooses between the full findings and those about left-out lines, each worked out
// when first asked for. The lock is held throughout, so two callers cannot build or replace the
// forecast at once, and the findings are copied out before it is released. Copies of a
// LoadedScenarioFile share one Kept.
LoadedForecast OfLoadedFile(const LoadedScenarioFile& file, int mission, bool all) {
    LoadedScenarioFile::Kept& kept = *file.Forecasts;
    const std::lock_guard lock(kept.Lock);
    // Only the latest mission is kept: asking for 4, then 5, then 4 again builds three forecasts.
    // Both lists of findings come from the old forecast, so they must go with it.
    if (!kept.Forecast || kept.Mission != mission) {
        kept.Forecast = std::make_shared<const PcForecast>(file.PcText, mission, file.Skipped);
        kept.Mission = mission;
        kept.All.reset();
        kept.LeftOut.reset();
    }
    std::optional<Findings>& said = all ? kept.All : kept.LeftOut;
    if (!said)
        said = all ? kept.Forecast->All("The file") : kept.Forecast->LeftOut(" of the loaded file");
    // The shared pointer keeps this forecast alive for the caller even if another call replaces
    // the kept one.
    return {kept.Forecast, *said};
}

}  // namespace

std::optional<int> ScenarioMission(std::string_view fileName, std::string_view scenarioNumber) {
    if (const auto mission = forecast::MissionNumber(fileName))
        return mission;
    return forecast::MissionNumber(scenarioNumber);
}

Findings ScenarioProblems(const ScenarioModel& model, std::string_view scenarioNumber,
                          const LoadedScenarioFile* lastLoad, const CheckOptions& options,
                          std::string_view fileName, bool unchanged,
                          const std::function<SavedText()>& savedText) {
    if (!model.ScenarioOpen)
        return {};
    Findings all = EditorFindings(model, lastLoad ? FromTheLoad(*lastLoad) : Findings{}, options);
    // The loaded file's name stands in only when the document has no file name of its own; the
    // scenario number is the last resort.
    const int mission =
        ScenarioMission(fileName.empty() && lastLoad ? std::string_view(lastLoad->Name) : fileName,
                        scenarioNumber)
            .value_or(forecast::UnknownMission);
    if (lastLoad && !FormatOf(lastLoad->Format).GameReadsIt())
        all.push_back(Note(NotReadNote(lastLoad->Format)));
    // Without a loaded file the game can read, there is nothing to compare, so the forecast covers
    // the would-be save alone.
    if (!lastLoad || !FormatOf(lastLoad->Format).GameReadsIt()) {
        ForecastOfSave(all, model, scenarioNumber, mission);
        return all;
    }
    if (unchanged) {
        Append(all, OfLoadedFile(*lastLoad, mission, true).Said);
        return all;
    }
    if (savedText) {
        // The check comes before savedText() is called, so no text is made for a scenario the PC
        // save refuses.
        if (const Result<> save = FormatOf(ScenarioFormat::Pc).CheckSave(model); !save) {
            all.push_back(
                Note("The game's findings need the PC file the editor would save, and the "
                     "PC save refuses this scenario: " +
                     save.Error()));
            return all;
        }
        // The saved text keeps the lines the editor left out; the game's view
        // of them comes with the rest.
        const SavedText saved = savedText();
        Append(all, PcForecast(saved.Text, mission, saved.Skipped).All("The saved file"));
        return all;
    }
    // `loaded` must outlive the next call, which uses its forecast through a plain pointer.
    LoadedForecast loaded = OfLoadedFile(*lastLoad, mission, false);
    ForecastOfSave(all, model, scenarioNumber, mission, loaded.Forecast.get());
    Append(all, std::move(loaded.Said));
    return all;
}

Findings FileProblems(const ScenarioModel& model, std::string_view scenarioNumber,
                      const LoadedScenarioFile& file, const CheckOptions& options,
                      std::optional<int> mission) {
    Findings all;
    FileProblemsInParts(model, scenarioNumber, file, options, mission,
                        [&all](Findings part) { Append(all, std::move(part)); });
    return all;
}

void FileProblemsInParts(const ScenarioModel& model, std::string_view scenarioNumber,
                         const LoadedScenarioFile& file, const CheckOptions& options,
                         std::optional<int> chosenMission,
                         const std::function<void(Findings)>& part, FindingGroups groups) {
    const int mission =
        chosenMission
            ? *chosenMission
            : ScenarioMission(file.Name, scenarioNumber).value_or(forecast::UnknownMission);
    // The two groups read the scenario and the file and change neither: the
    // game's is worked out beside the editor's, which is handed over first.
    const auto gameFindings = [&] {
        // Runs on another thread when all groups are wanted, so it must go on only reading what it
        // captures by reference, and it returns its findings instead of calling `part`.
        Findings all;
        if (!FormatOf(file.Format).GameReadsIt()) {
            all.push_back(Note(NotReadNote(file.Format)));
            ForecastOfSave(all, model, scenarioNumber, mission);
        } else {
            all = PcForecast(file.PcText, mission, file.Skipped).All("The file");
        }
        return all;
    };
    if (groups == FindingGroups::Game) {
        part(gameFindings());
        return;
    }
    // A future from std::async waits in its destructor. Declared after the lambda and the mission,
    // it keeps them alive for the thread even when `part` throws.
    std::future<Findings> game;
    // The launch policy is given because the default one may put the work off until get().
    if (groups == FindingGroups::All)
        game = std::async(std::launch::async, gameFindings);
    if (Findings fromTheLoad = FromTheLoad(file); !fromTheLoad.empty())
        part(std::move(fromTheLoad));
    CheckScenarioInBlocks(model, options, part);
    // The future is valid only if the thread was started; get() waits for it and passes on any
    // exception it threw.
    if (game.valid())
        part(game.get());
}

}  // namespace zarnith

namespace zarnith {

Findings RefusedFileProblems(std::string_view fileName, std::string_view text,
                             const LoadReport& report, std::optional<int> chosenMission) {
    Finding refusal;
    refusal.Text = "the load stops here: " + report.Error +
                   "; the editor opens the file only with such lines left out";
    // An ErrorLine of 0 or less means no line is known, so the text is worded without "here" and
    // the finding gets no line.
    if (report.ErrorLine > 0)
        refusal.Line = report.ErrorLine;
    else
        refusal.Text = "the load stops: " + report.Error +
                       "; the editor opens the file only with such lines left out";
    Findings all{std::move(refusal)};
    // No scenario was read, so there is no scenario number to fall back on.
    const int mission = chosenMission
                            ? *chosenMission
                            : forecast::MissionNumber(fileName).value_or(forecast::UnknownMission);
    // The line the load stopped at is one the editor did not take either.
    std::vector<SkippedRecord> notRead = report.Skipped;
    if (report.ErrorLine > 0)
        notRead.push_back({report.ErrorLine, {}, "its load stops at this line"});
    Findings game = forecast::PcForecast(text, mission, notRead).All("The file");
    all.insert(all.end(), std::make_move_iterator(game.begin()),
               std::make_move_iterator(game.end()));
    return all;
}

}  // namespace zarnith
