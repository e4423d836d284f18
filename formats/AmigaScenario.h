#pragma once

// The Amiga scenario file: tagged 16-bit words, high byte first, ending in
// the word FFFF. It carries four of the six houses, no scenario number, and
// team behaviours and kinds by their first letter only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/LoadReport.h"
#include "model/Result.h"
#include "model/ScenarioModel.h"

namespace zarnith {

inline constexpr std::uint16_t AmigaEndMarker = 0xFFFF;

// How an Amiga file is told from any other: its last word is the end marker.
bool EndsWithAmigaEndMarker(std::string_view bytes);
// Why the bytes are no Amiga scenario file, or nothing when they are one.
std::optional<std::string> WhyNotAmigaScenario(std::string_view bytes);

// The houses the format stores (HouseSettingsIndex 0 to 3): Harkonnen,
// Atreides, Ordos and Sardaukar.
inline constexpr int AmigaHouseCount = 4;

// How many of the four stored houses are "Human"; a save needs exactly 1.
int AmigaHumanCount(const ScenarioModel& model);

// Fails when the model cannot be saved in this format: a picture, team
// behaviour or team kind number outside its list (only names from the lists
// can be written).
Result<> CheckAmigaValues(const ScenarioModel& model);

// The file's bytes, every record in the writer's fixed order. A number that
// CheckAmigaValues names is written so that a reader leaves the field
// alone: a picture as its number in decimal (a name in no list), a team
// letter as "?".
std::string WriteAmigaScenario(const ScenarioModel& model);

// Reads an Amiga file into the model. A file whose last word is not FFFF is
// Refused and the model is not touched. Otherwise the seed is set to 0, the
// eight lists are emptied and the records are applied in file order; a record
// that runs past the end makes the read Failed with the model partly changed,
// so callers read into a staged copy. Teams whose letters start no name and
// entries beyond a list's capacity are left out and listed in Skipped.
LoadReport ReadAmigaScenario(std::string_view bytes, ScenarioModel& model);

}  // namespace zarnith
