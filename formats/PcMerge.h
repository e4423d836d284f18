#pragma once

// The save of a loaded PC file: the file is the designer's, so the save
// edits its text instead of writing the scenario anew. Plain C++.

#include <string>
#include <string_view>

#include "model/ScenarioModel.h"

namespace zarnith {

// The loaded text with only what changed between `loaded` (the model as the
// reader left it from `text`, with the lines its entries and settings came
// from) and `now`:
// - the line of an entry or a setting whose value changed is rewritten in
//   place, its key kept as written, its value in the writer's form;
// - the lines of removed entries go;
// - new entries are appended at the end of their section (made, at the end
//   of the file, when the file has none) with a key of their own: a building
//   an ID whose slot the game has free, a unit a key its section does not use;
// - a house out of play loses its section, a house brought into play gets one;
// - the scenario number is changed in the comment it was read from.
// Every other byte stays: comments, blank lines, line ends, order, keys and
// the lines the reader left out or does not read. Unedited, it is `text`.
// Call it only when CheckPcValues succeeds on `now`.
std::string MergePcScenario(std::string_view text, const ScenarioModel& loaded,
                            std::string_view loadedNumber, const ScenarioModel& now,
                            std::string_view number);

// After a save: when `read` (the saved text read back) holds exactly the
// scenario `model` holds, `model` takes its lines and its record of where
// the settings are, so that the next save edits the saved text; true then.
// Otherwise nothing changes.
bool TakeLinesOf(ScenarioModel& model, const ScenarioModel& read);

}  // namespace zarnith
