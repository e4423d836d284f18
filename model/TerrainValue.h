#pragma once

// The bytes of the TerrainMap, as the generator makes them and the placement
// rules and the map read them.

#include <cstdint>

namespace zarnith {

enum TerrainValue : std::uint8_t {
    TerrainSand = 0,
    TerrainSpiceField = 1,
    TerrainRock = 2,
    TerrainMountain = 3,
};

}  // namespace zarnith
