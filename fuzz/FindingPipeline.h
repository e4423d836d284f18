#pragma once

// The check the whole-pipeline fuzz target makes, shared with the test that
// replays the inputs it found: bytes go through the staged load, the
// editor's check, the simulated game load (missions 1, 8 and 22), the
// forecast's findings, the one list of problems, check's two writers and,
// for a scenario the PC writer accepts, a save read back. What can be
// checked is: every list within its capacity, every finding on a line of
// the text and a cell of the map, a JSON listing that parses back to as many
// findings, a text listing that holds each of them in order, and a written
// file that reads back with nothing left out.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "forecast/GameForecast.h"
#include "forecast/GameLoad.h"
#include "forecast/ScenarioProblems.h"
#include "formats/FileFormat.h"
#include "formats/PcMerge.h"
#include "formats/PcScenario.h"
#include "formats/ScenarioLoad.h"
#include "fuzz/RoundTrip.h"
#include "model/ScenarioModel.h"
#include "model/StartUpModel.h"
#include "tool/CheckWriters.h"

namespace zarnith::fuzzcheck {

// Counts the elements of a JSON array of objects whose values are strings,
// numbers and null, as check writes it; nothing when the text is not that.
class JsonCount {
public:
    explicit JsonCount(std::string_view text) : text_(text) {}

    std::optional<std::size_t> Objects() {
        std::size_t n = 0;
        if (!Take('['))
            return std::nullopt;
        if (!Peek(']')) {
            do {
                if (!Object())
                    return std::nullopt;
                ++n;
            } while (Take(','));
        }
        if (!Take(']'))
            return std::nullopt;
        Blanks();
        if (pos_ != text_.size())
            return std::nullopt;
        return n;
    }

private:
    void Blanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    bool Peek(char c) {
        Blanks();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    bool Take(char c) {
        if (!Peek(c))
            return false;
        ++pos_;
        return true;
    }
    bool String() {
        if (!Take('"'))
            return false;
        while (pos_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[pos_++]);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c != '\\')
                continue;
            if (pos_ >= text_.size())
                return false;
            const char e = text_[pos_++];
            if (e == 'u') {
                for (int i = 0; i < 4; ++i, ++pos_)
                    if (pos_ >= text_.size() ||
                        !std::isxdigit(static_cast<unsigned char>(text_[pos_])))
                        return false;
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }
    bool Value() {
        Blanks();
        if (Peek('"'))
            return String();
        if (text_.substr(pos_, 4) == "null") {
            pos_ += 4;
            return true;
        }
        const std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-')
            ++pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            ++pos_;
        return pos_ > start;
    }
    bool Object() {
        if (!Take('{'))
            return false;
        if (Take('}'))
            return true;
        do {
            if (!String() || !Take(':') || !Value())
                return false;
        } while (Take(','));
        return Take('}');
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// What is wrong with the simulated load's tables; empty when nothing is.
inline std::string SimulationProblem(const forecast::GameResult& r) {
    std::set<int> units;
    for (const forecast::GameUnit& u : r.Units)
        if (u.Slot < 0 || u.Slot >= 102 || !units.insert(u.Slot).second)
            return "unit slot " + std::to_string(u.Slot) + " outside 0 to 101 or used twice";
    std::set<int> buildings;
    for (const forecast::GameBuilding& b : r.Buildings)
        if (!b.Erased && (b.Slot < 0 || b.Slot >= forecast::BuildingTableSlots ||
                          !buildings.insert(b.Slot).second))
            return "building slot " + std::to_string(b.Slot) + " outside the table or used twice";
    if (r.Reinforcements.size() > forecast::ReinforcementSlots)
        return "more reinforcements than slots";
    if (r.Teams.size() > forecast::TeamLimit)
        return "more teams than the game creates";
    for (const forecast::Reading& x : r.Readings)
        if (x.Section < 0 || static_cast<std::size_t>(x.Section) >= r.Sections.size() ||
            x.From.KeyLine < 1 || x.From.ValueLine < 1)
            return "a reading outside its section or lines";
    return {};
}

// What is wrong with findings on a text of `lines` lines; empty when nothing is.
inline std::string FindingsProblem(const Findings& findings, long lines) {
    for (const Finding& f : findings) {
        if (f.Text.empty())
            return "a finding without a text";
        if (f.Line && (*f.Line < 1 || *f.Line > lines))
            return "a finding on line " + std::to_string(*f.Line) + " of " + std::to_string(lines) +
                   ": " + f.Text;
        if (f.Cell && (*f.Cell < 0 || *f.Cell >= 4096))
            return "a finding on cell " + std::to_string(*f.Cell) + ": " + f.Text;
    }
    return {};
}

// check's two listings of the findings: the text holds each finding in
// order, the JSON parses back to as many.
inline std::string WritersProblem(const Findings& findings) {
    std::ostringstream text;
    {
        FindingsWriter writer(text);
        writer.StartFile("fuzz.ini", true);
        writer.Write(findings);
        writer.EndFile();
    }
    std::ostringstream json;
    {
        JsonFindingsWriter writer(json);
        writer.StartFile("\"fuzz.ini\"", true);
        writer.Write(findings);
        writer.Finish();
    }
    const std::string listed = text.str();
    std::size_t at = 0;
    for (const Finding& f : findings) {
        std::string line;
        AppendFindingInFile(line, "fuzz.ini", f, true);
        at = listed.find(line, at);
        if (at == std::string::npos)
            return "the text listing lacks \"" + line + "\"";
        at += line.size();
    }
    const auto count = JsonCount(json.str()).Objects();
    if (!count)
        return "the JSON listing does not parse";
    if (*count != findings.size())
        return "the JSON listing holds " + std::to_string(*count) + " findings of " +
               std::to_string(findings.size());
    return {};
}

// Runs bytes through the whole pipeline with models kept by the caller.
class FindingPipeline {
public:
    FindingPipeline()
        : startUp_(StartUpModel()),
          model_(ScenarioModel::Create()),
          again_(ScenarioModel::Create()) {}

    // Empty when the input passes; otherwise what went wrong.
    std::string Check(std::string_view bytes) {
        model_->CopyFrom(*startUp_);
        std::string number(StartUpScenarioNumber);
        const FileFormat& format = RecogniseFormat(bytes);
        const LoadReport report = LoadScenario(format, bytes, *model_, number, TerrainMaker{});
        if (const std::string list = OverCapacity(*model_); !list.empty())
            return "the load left the " + list + " past their capacity";
        const long lines = static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        const bool pcText = format.GameReadsIt() && report.Result != LoadReport::Outcome::Refused;
        if (pcText) {
            for (const int mission : {1, 8, 22}) {
                const forecast::PcForecast forecast(bytes, mission, report.Skipped);
                if (std::string p = SimulationProblem(forecast.Result()); !p.empty())
                    return "mission " + std::to_string(mission) + ": " + p;
                if (std::string p = FindingsProblem(forecast.All("The file"), lines); !p.empty())
                    return "mission " + std::to_string(mission) + ": " + p;
            }
        }
        Findings all;
        if (report.Ok()) {
            LoadedScenarioFile file;
            file.Format = format.Id();
            file.Name = "fuzz.ini";
            if (format.GameReadsIt())
                file.PcText = std::string(bytes);
            file.Skipped = report.Skipped;
            file.Cut = report.Cut;
            all = FileProblems(*model_, number, file);
        } else if (pcText) {
            all = RefusedFileProblems("fuzz.ini", bytes, report);
        }
        // An Amiga file's game findings are about the PC file the editor
        // would write, whose lines are not the file's own.
        if (format.GameReadsIt())
            if (std::string p = FindingsProblem(all, lines); !p.empty())
                return "the list of problems: " + p;
        if (std::string p = WritersProblem(all); !p.empty())
            return p;
        if (!report.Ok() || !CheckPcValues(*model_))
            return {};
        // The PC save of what was loaded reads back whole.
        const std::string written = WritePcScenario(*model_, number);
        again_->CopyFrom(*startUp_);
        std::string numberAgain(StartUpScenarioNumber);
        const LoadReport back = ReadPcScenario(written, *again_, &numberAgain);
        if (!back.Ok())
            return "the PC save does not read back: " + back.Error;
        if (!back.Skipped.empty())
            return "reading the PC save left out \"" + back.Skipped.front().Text +
                   "\": " + back.Skipped.front().Reason;
        const long writtenLines =
            static_cast<long>(std::count(written.begin(), written.end(), '\n')) + 1;
        if (std::string p = FindingsProblem(forecast::PcForecast(written, 8).All("The saved file"),
                                            writtenLines);
            !p.empty())
            return "the PC save's forecast: " + p;
        if (!format.GameReadsIt())
            return {};
        // The save that edits the loaded file writes it back as it was, and
        // with a unit removed, exactly that unit less.
        if (MergePcScenario(bytes, *model_, number, *model_, number) != bytes)
            return "the unedited save of the loaded file changes its bytes";
        if (model_->Units.Count() > 0) {
            again_->CopyFrom(*model_);
            again_->Units.Remove(0);
            const std::string edited = MergePcScenario(bytes, *model_, number, *again_, number);
            const std::uint16_t units = again_->Units.Count();
            again_->CopyFrom(*startUp_);
            const LoadReport reread =
                LoadScenario(format, edited, *again_, numberAgain, TerrainMaker{});
            if (!reread.Ok())
                return "the save without a unit does not read back: " + reread.Error;
            if (again_->Units.Count() != units)
                return "the save without a unit reads back " +
                       std::to_string(again_->Units.Count()) + " units, not " +
                       std::to_string(units);
        }
        return {};
    }

private:
    std::unique_ptr<ScenarioModel> startUp_;
    std::unique_ptr<ScenarioModel> model_;
    std::unique_ptr<ScenarioModel> again_;
};

}  // namespace zarnith::fuzzcheck
