#pragma once

// The save of a loaded PC file: the file is the designer's, so the save
// edits its text instead of writing the scenario anew. Plain C++.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/LoadReport.h"
#include "model/ScenarioModel.h"

namespace zarnith {

// Where the entries and settings of a scenario stand in a text a save wrote,
// so that the next save edits that text.
struct SavedPlaces {
    // The line of each entry, by list: units, buildings, slabs and walls,
    // teams, reinforcements, starport, blooms, spice fields; index 0 unused.
    std::array<std::vector<std::uint32_t>, 9> Entries;
    FileOrigin Origin;
    // The line in the saved text of each line of the loaded one; 0 for one
    // the save dropped.
    std::vector<std::uint32_t> NewLineOf;
    // Whether a line of the loaded text was written anew.
    std::vector<bool> Rewritten;
};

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
// Call it only when CheckPcValues succeeds on `now`. `places`, when given,
// receives where everything of `now` stands in the text returned.
std::string MergePcScenario(std::string_view text, const ScenarioModel& loaded,
                            std::string_view loadedNumber, const ScenarioModel& now,
                            std::string_view number, SavedPlaces* places = nullptr);

// What a load of the merged text recorded (lines left out, numbers cut), at
// the lines they stand on in the text a merge wrote; a record goes with its
// line, and with `rewrittenGo` also when its line was written anew.
std::vector<SkippedRecord> MovedRecords(const std::vector<SkippedRecord>& records,
                                        const SavedPlaces& places, bool rewrittenGo);

// The places of what a reader read from a text.
SavedPlaces PlacesOfRead(const ScenarioModel& read);

// Ties the model's entries and settings to their places in a saved text;
// false, and nothing changed, when the places are not of as many entries as
// the model holds.
bool TakePlaces(ScenarioModel& model, const SavedPlaces& places);

}  // namespace zarnith
