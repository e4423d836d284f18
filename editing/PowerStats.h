#pragma once

// The power each house's buildings produce and need, and the text that shows it.

#include <array>
#include <cstdint>
#include <string>

#include "model/ScenarioModel.h"

namespace zarnith {

struct PowerTotals {
    std::array<std::int32_t, HouseCount> Production{};
    std::array<std::int32_t, HouseCount> Need{};
    // HouseIndex order; such a house's buildings still stand, and draw power.
    std::array<bool, HouseCount> OutOfPlay{};
};

// Counts every StructureEntry; slabs and walls are not counted. Entries whose
// owner or type lies outside its list, which only a file can bring, count for nobody.
PowerTotals ComputePowerTotals(const ScenarioModel& model);

// What one producing building of this health yields: health / 256 x 100,
// rounded to the nearest whole number with halves going to the even neighbour.
std::int32_t ProducedPower(std::uint16_t health);

// One line per house in HouseIndex order, each followed by an empty line; a
// house out of play says so after its figures.
std::string PowerStatsText(const PowerTotals& totals);

}  // namespace zarnith
