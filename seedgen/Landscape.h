#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/TerrainValue.h"

// The landscape algorithm: turns a 16-bit seed into the 64 x 64 terrain of a scenario.
// Cell n is column n % 64, row n / 64 (row 0 at the top).
namespace zarnith::landscape {

inline constexpr int kMapSize = 64;
inline constexpr int kCellCount = kMapSize * kMapSize;

// Landscape type numbers as the algorithm produces them.
enum LandscapeType : uint8_t {
    kNormalSand = 0,
    kPartialRock = 1,
    kEntirelyDrift = 2,
    kPartialDrift = 3,
    kEntirelyRock = 4,
    kMostlyRock = 5,
    kEntirelyMountain = 6,
    kPartialMountain = 7,
    kSpice = 8,
    kThickSpice = 9,
};

// The algorithm's 24-bit pseudo-random generator.
class Random {
public:
    // The seed is sign-extended: S and -S-1 give complementary states, and therefore the
    // same sequence of draws.
    explicit Random(int16_t seed);

    uint8_t Next();

    uint8_t A() const { return a_; }
    uint8_t B() const { return b_; }
    uint8_t C() const { return c_; }

private:
    uint8_t a_;
    uint8_t b_;
    uint8_t c_;
};

// Intermediate values of one generation, for checking an implementation against reference data.
struct Checkpoints {
    int coarseSum;       // heights of the 256 coarse points after pass 1
    int sumAfterPass2;   // all heights after the midpoint fill
    int sumAfterPass3;   // all heights after the 3 x 3 average
    int thresholdDraw1;  // raw draw that yields the rock threshold
    int thresholdDraw2;  // raw draw that yields the drift threshold
    int spiceFields;
    std::array<int, 10> typeCounts;  // final landscape types 0..9
};

// Final landscape types (LandscapeType, 0..9) of all cells.
std::array<uint8_t, kCellCount> GenerateLandscapeTypes(int16_t seed,
                                                       Checkpoints* checkpoints = nullptr);

// Editor terrain values (TerrainValue, 0..3) of all cells.
std::array<uint8_t, kCellCount> GenerateTerrain(int16_t seed, Checkpoints* checkpoints = nullptr);

// Accepts a plain decimal number, either signed (-32768..32767) or unsigned (0..65535, folded
// to its low 16 bits so 65535 is -1). No sign other than '-', no blanks, no trailing text.
std::optional<int16_t> ParseSeed(std::string_view text);

// 32-bit FNV-1a hash.
uint32_t Fnv1a(const uint8_t* data, size_t n);

}  // namespace zarnith::landscape
