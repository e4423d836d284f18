#pragma once

// What the game's own reader will make of a scenario. The editor accepts far
// more than the game: tens of thousands of units, any numbering, files with
// commented-out entries. The game keeps fixed slot tables, reads a PC file by
// its own rules and drops or misreads what does not fit. These findings tell
// the designer so while editing, instead of by playing. Plain C++ over the
// model and the PC format; every finding has the Game source.

#include <optional>
#include <string_view>

#include "Finding.h"
#include "ScenarioModel.h"

namespace zarnith {

// What the rules need to know besides the model.
struct GameRulesContext {
    // The "Scenario #" text, which the PC save writes into the first line.
    std::string_view ScenarioNumber = "1";
    // The campaign mission the scenario will be played as: from the fourth on
    // the game removes units outside the playable area. Unknown when empty.
    std::optional<int> Mission;
};

// The mission a scenario number ("4") or a scenario file name
// ("SCENA004.INI", with or without a folder) stands for; nothing when the
// text is neither.
std::optional<int> MissionNumber(std::string_view scenarioNumberOrFileName);

// The scenario as the editor will save it in the PC format: slot limits,
// buildings the game drops, objects outside the playable area, reinforcement
// and team tables, house settings the game reads its own way, and a saved file
// too large for the game's read buffer. Objects are named by list and number
// (from 1, as the file numbers them) with their cell.
Findings GameFindingsForScenario(const ScenarioModel& model, const GameRulesContext& context);

// The PC file as it is: the lines the game reads differently from the editor
// (commented-out entries, equal keys, a last line without a line break, names
// with blanks, lines the editor left out or read where the game does not), each
// with its line number.
Findings GameFindingsForPcFile(std::string_view text);

}  // namespace zarnith
