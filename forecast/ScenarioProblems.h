#pragma once

// Everything the scenario check has to say about a scenario: the editor's
// own rules, what a load left out, and the game forecast. The Problems window
// and the command-line check both list exactly this. Plain C++.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/Finding.h"
#include "editing/ScenarioCheck.h"
#include "forecast/GameForecast.h"
#include "formats/FileFormat.h"
#include "formats/LoadReport.h"
#include "model/ScenarioModel.h"

namespace zarnith {

// What a load brought besides the scenario, kept until the next save, load or New.
struct LoadedScenarioFile {
    ScenarioFormat Format = ScenarioFormat::Pc;
    std::string Name;    // the file as it was chosen
    std::string PcText;  // the whole text of a PC file, which the game reads its own way
    std::vector<SkippedRecord> Skipped;
    std::vector<SkippedRecord> Cut{};  // numbers kept otherwise than written

    // The file does not change while it is remembered: its game forecast
    // and findings are worked out once (for each mission asked) and kept.
    struct Kept {
        std::mutex Lock;
        int Mission = -1;
        std::shared_ptr<const forecast::PcForecast> Forecast;
        std::optional<Findings> All, LeftOut;
    };
    std::shared_ptr<Kept> Forecasts = std::make_shared<Kept>();
};

// The mission the game will load a scenario as: by the file's name
// (SCENA004.INI), else by the scenario number; nothing when neither says.
std::optional<int> ScenarioMission(std::string_view fileName, std::string_view scenarioNumber);

// The editor's view. Nothing while no scenario is open. The editor's
// findings come first (what the load left out, then the check), then the
// game's, about the file the game will read: while the scenario is exactly
// the PC file just loaded (`unchanged`), that file as it is, as the tool's
// check sees it; otherwise the PC file the editor would save now, and what
// the game would read in the loaded file that the editor left out.
// `lastLoad` is null once the scenario was saved, loaded anew or made with
// New; `fileName` is the document's file, loaded or saved, if any.
// `options` limits only the editor's format rules.
// The PC text a save would write now (the loaded file edited) and the lines
// in it that the editor's reader leaves out.
struct SavedText {
    std::string Text;
    std::vector<SkippedRecord> Skipped;
};

// `savedText`, when given, makes the PC text a save would write now; the
// game's findings are then about that text, whose untouched lines keep their
// numbers.
Findings ScenarioProblems(const ScenarioModel& model, std::string_view scenarioNumber,
                          const LoadedScenarioFile* lastLoad, const CheckOptions& options = {},
                          std::string_view fileName = {}, bool unchanged = false,
                          const std::function<SavedText()>& savedText = {});

// The tool's view of a file it loaded: the editor's findings as above, and
// the forecast of the file as it is on disk (of an Amiga file, of the PC
// file the editor would write from it). `mission` overrides the one the
// file's name gives.
Findings FileProblems(const ScenarioModel& model, std::string_view scenarioNumber,
                      const LoadedScenarioFile& file, const CheckOptions& options = {},
                      std::optional<int> mission = std::nullopt);

// Whose findings are wanted.
enum class FindingGroups { All, Editor, Game };

// The same findings in parts, handed to `part` as they are made: first the
// editor's, in blocks (what the load left out, then the check's findings),
// then the game's, worked out meanwhile; so that a long list can be written
// out part by part instead of held whole. Only the groups asked for are
// worked out.
void FileProblemsInParts(const ScenarioModel& model, std::string_view scenarioNumber,
                         const LoadedScenarioFile& file, const CheckOptions& options,
                         std::optional<int> mission, const std::function<void(Findings)>& part,
                         FindingGroups groups = FindingGroups::All);

}  // namespace zarnith

namespace zarnith {

// A PC text the editor's reader refused: it stopped at a value it could not
// convert (report.Error, at report.ErrorLine), so the editor holds no
// scenario to check. The game loads the text all the same: the refusal is
// the one editor finding (at its line), then the game's forecast of the
// text as it is. `mission` overrides the one the file's name gives.
Findings RefusedFileProblems(std::string_view fileName, std::string_view text,
                             const LoadReport& report, std::optional<int> mission = std::nullopt);

}  // namespace zarnith
