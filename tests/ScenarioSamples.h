#pragma once

// Small scenarios and byte helpers that several test files share.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "model/ScenarioModel.h"

namespace zarnith::test {

// The objects of the file formats' own example: seed 4711, a Trike with the
// amount 5 at the starport, an Atreides Normal Tracked team of 2 to 5, a
// Harkonnen Quad at 1300, a Harkonnen Concrete slab at 1234 and a Harkonnen
// Const Yard at 1170.
inline void AddExampleObjects(ScenarioModel& m) {
    m.Seed = 4711;
    m.Choam.Append({13, 5});
    m.Teams.Append({1, 0, 1, 2, 5});
    m.Units.Append({0, 15, 256, 1300, 64, 3});
    m.GenericStructures.Append({1234, 0, 0});
    m.Structures.Append({0, 8, 256, 1170});
}

// Big-endian 16-bit words as bytes.
inline std::string Words(std::initializer_list<std::uint16_t> words) {
    std::string bytes;
    for (const std::uint16_t w : words) {
        bytes.push_back(static_cast<char>(w >> 8));
        bytes.push_back(static_cast<char>(w & 0xFF));
    }
    return bytes;
}

}  // namespace zarnith::test
