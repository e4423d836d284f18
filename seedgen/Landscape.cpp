#include "seedgen/Landscape.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <system_error>

namespace zarnith::landscape {

Random::Random(int16_t seed)
    : a_(static_cast<uint8_t>(seed & 0xFF)),
      b_(static_cast<uint8_t>((seed >> 8) & 0xFF)),
      c_(seed < 0 ? 0xFF : 0x00) {}

uint8_t Random::Next() {
    const unsigned a = a_;
    const unsigned b = b_;
    const unsigned c = c_;
    const unsigned carry = 1 - (b >> 7);
    // B:C is a 16-bit shift register fed from bit 1 of A; A shifts right and takes in a mix of
    // its own bits 0 and 2 and the inverted top bit of B.
    b_ = static_cast<uint8_t>((b << 1) | (c >> 7));
    c_ = static_cast<uint8_t>((c << 1) | ((a >> 1) & 1));
    const unsigned feedback = ((a >> 2) ^ a ^ carry) & 1;
    a_ = static_cast<uint8_t>((feedback << 7) | (a >> 1));
    return a_ ^ b_;
}

namespace {

using Map = std::array<uint8_t, kCellCount>;

// Cell number as the algorithm forms it: (y << 6) | x. For x = 64 this is not (64, y) but
// column 0 of row y + 1 (y even) or of row y itself (y odd); the algorithm relies on that.
constexpr int CellAt(int x, int y) {
    return (y << 6) | x;
}

// ---- Pass 1: coarse heights --------------------------------------------------------------------

constexpr int kCoarseEntries = 273;  // 256 coarse points plus scratch entries past the map
constexpr std::array<int, 21> kAround = {0,   -1, 1,  -16, 16,  -17, 17,  -15, 15,  -2, 2,
                                         -32, 32, -4, 4,   -64, 64,  -30, 30,  -34, 34};

int CoarseHeights(Random& random, Map& map) {
    std::array<uint8_t, kCoarseEntries> coarse{};
    for (int m = 0; m < kCoarseEntries - 1; ++m) {
        coarse[m] = std::min(random.Next() & 15, 10);
    }
    const auto entry = [&coarse](int base, int d) -> uint8_t& {
        return coarse[std::clamp(base + d, 0, kCoarseEntries - 1)];
    };

    const int hills = (random.Next() & 15) + 1;
    for (int n = 0; n < hills; ++n) {
        const int base = random.Next();
        for (const int d : kAround) {
            uint8_t& height = entry(base, d);
            height = (height + (random.Next() & 15)) & 15;
        }
    }
    const int flats = (random.Next() & 3) + 1;
    for (int n = 0; n < flats; ++n) {
        const int base = random.Next();
        for (const int d : kAround) {
            entry(base, d) = random.Next() & 3;
        }
    }

    int sum = 0;
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            map[CellAt(4 * i, 4 * j)] = coarse[16 * j + i];
            sum += coarse[16 * j + i];
        }
    }
    return sum;
}

// ---- Pass 2: midpoint fill ---------------------------------------------------------------------

// Offsets (a, b) and (c, e) of the two cells whose midpoint gets their average.
struct Midpoint {
    int a, b, c, e;
};

// The two tables differ only in entry 12, so the diagonal through the centre of a block
// alternates direction from block to block.
constexpr std::array<Midpoint, 21> kEvenBlock = {
    {{0, 0, 4, 0}, {4, 0, 4, 4}, {0, 0, 0, 4}, {0, 4, 4, 4}, {0, 0, 0, 2}, {0, 2, 0, 4},
     {0, 0, 2, 0}, {2, 0, 4, 0}, {4, 0, 4, 2}, {4, 2, 4, 4}, {0, 4, 2, 4}, {2, 4, 4, 4},
     {4, 0, 0, 4}, {2, 0, 2, 2}, {0, 0, 2, 2}, {4, 0, 2, 2}, {0, 2, 2, 2}, {2, 2, 4, 2},
     {2, 2, 0, 4}, {2, 2, 4, 4}, {2, 2, 2, 4}}};

constexpr std::array<Midpoint, 21> MakeOddBlock() {
    std::array<Midpoint, 21> table = kEvenBlock;
    table[12] = {0, 0, 4, 4};
    return table;
}
constexpr std::array<Midpoint, 21> kOddBlock = MakeOddBlock();

int FillMidpoints(Map& map) {
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            for (const Midpoint& mp : (i % 2 != 0) ? kOddBlock : kEvenBlock) {
                const int x1 = 4 * i + mp.a;
                const int y1 = 4 * j + mp.b;
                const int x2 = 4 * i + mp.c;
                const int y2 = 4 * j + mp.e;
                // The destination comes from the unwrapped positions: in the last block column a
                // midpoint at x = 64 lands in column 0 of the next row, overwriting cells that
                // later entries and the next block row read. That is part of the algorithm.
                const int dest = (CellAt(x1, y1) + CellAt(x2, y2)) / 2;
                if (dest >= kCellCount) {
                    continue;
                }
                const int v1 = map[CellAt(x1 % kMapSize, y1)];
                // Below the last row reads as 0, which pulls rows 62 and 63 towards 0.
                const int v2 = y2 < kMapSize ? map[CellAt(x2 % kMapSize, y2)] : 0;
                map[dest] = static_cast<uint8_t>((v1 + v2 + 1) / 2);
            }
        }
    }
    return std::accumulate(map.begin(), map.end(), 0);
}

// ---- Pass 3: 3 x 3 average ---------------------------------------------------------------------

int Smooth(Map& map) {
    const Map old = map;
    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kMapSize; ++x) {
            const int centre = old[CellAt(x, y)];
            int sum = 0;
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    const bool inside = nx >= 0 && nx < kMapSize && ny >= 0 && ny < kMapSize;
                    sum += inside ? old[CellAt(nx, ny)] : centre;
                }
            }
            map[CellAt(x, y)] = static_cast<uint8_t>(sum / 9);
        }
    }
    return std::accumulate(map.begin(), map.end(), 0);
}

// ---- Pass 4: base types ------------------------------------------------------------------------

void Classify(Random& random, Map& map, Checkpoints& checkpoints) {
    checkpoints.thresholdDraw1 = random.Next();
    checkpoints.thresholdDraw2 = random.Next();
    const int rock = std::clamp(checkpoints.thresholdDraw1 & 15, 8, 12);
    const int q = checkpoints.thresholdDraw2 & 3;
    // The algorithm computes q - 1 unsigned and caps it at rock - 3, so q = 0 does not mean
    // "no drifts" but the highest drift threshold.
    const int drift = q >= 1 ? q - 1 : rock - 3;
    for (uint8_t& cell : map) {
        const int h = cell;
        if (h > rock + 4) {
            cell = kEntirelyMountain;
        } else if (h >= rock) {
            cell = kEntirelyRock;
        } else if (h <= drift) {
            cell = kEntirelyDrift;
        } else {
            cell = kNormalSand;
        }
    }
}

// ---- Pass 5: spice -----------------------------------------------------------------------------

constexpr bool CanBecomeSpice(uint8_t type) {
    return type == kNormalSand || type == kEntirelyDrift || type == kPartialDrift ||
           type == kSpice || type == kThickSpice;
}

// clang-format off
constexpr std::array<int8_t, 256> kStepX = {
       0,    3,    6,    9,   12,   15,   18,   21,   24,   27,   30,   33,   36,   39,   42,   45,
      48,   51,   54,   57,   59,   62,   65,   67,   70,   73,   75,   78,   80,   82,   85,   87,
      89,   91,   94,   96,   98,  100,  101,  103,  105,  107,  108,  110,  111,  113,  114,  116,
     117,  118,  119,  120,  121,  122,  123,  123,  124,  125,  125,  126,  126,  126,  126,  126,
     127,  126,  126,  126,  126,  126,  125,  125,  124,  123,  123,  122,  121,  120,  119,  118,
     117,  116,  114,  113,  112,  110,  108,  107,  105,  103,  102,  100,   98,   96,   94,   91,
      89,   87,   85,   82,   80,   78,   75,   73,   70,   67,   65,   62,   59,   57,   54,   51,
      48,   45,   42,   39,   36,   33,   30,   27,   24,   21,   18,   15,   12,    9,    6,    3,
       0,   -3,   -6,   -9,  -12,  -15,  -18,  -21,  -24,  -27,  -30,  -33,  -36,  -39,  -42,  -45,
     -48,  -51,  -54,  -57,  -59,  -62,  -65,  -67,  -70,  -73,  -75,  -78,  -80,  -82,  -85,  -87,
     -89,  -91,  -94,  -96,  -98, -100, -102, -103, -105, -107, -108, -110, -111, -113, -114, -116,
    -117, -118, -119, -120, -121, -122, -123, -123, -124, -125, -125, -126, -126, -126, -126, -126,
    -126, -126, -126, -126, -126, -126, -125, -125, -124, -123, -123, -122, -121, -120, -119, -118,
    -117, -116, -114, -113, -112, -110, -108, -107, -105, -103, -102, -100,  -98,  -96,  -94,  -91,
     -89,  -87,  -85,  -82,  -80,  -78,  -75,  -73,  -70,  -67,  -65,  -62,  -59,  -57,  -54,  -51,
     -48,  -45,  -42,  -39,  -36,  -33,  -30,  -27,  -24,  -21,  -18,  -15,  -12,   -9,   -6,   -3,
};
// clang-format on

// Target of one random move of up to `dist` from the centre cell, or nullopt when the move ends
// on the bottom edge (row 64), which the algorithm answers with a fresh attempt.
std::optional<int> MoveTarget(Random& random, int cx, int cy, int dist) {
    const int centre = CellAt(cx, cy);
    if (dist == 0) {
        return centre;
    }
    int s = random.Next();
    while (s > dist) {
        s /= 2;
    }
    const uint8_t direction = random.Next();
    // The Y step is the X table a quarter turn further on; the table is slightly asymmetric and
    // must be used as it is.
    const int dx = kStepX[direction] * s / 128;
    const int dy = kStepX[static_cast<uint8_t>(direction + 64)] * s / 128;
    // Positions are 16-bit unsigned in 1/256 cell, so a move past the top or left edge wraps
    // to a large value and is caught by the same range test as one past the right or bottom.
    const auto px = static_cast<uint16_t>(256 * cx + 128 + 16 * dx);
    const auto py = static_cast<uint16_t>(256 * cy + 128 - 16 * dy);
    if (px > 16384 || py > 16384) {
        return centre;
    }
    const int tx = px >> 8;
    const int ty = py >> 8;
    if (ty == kMapSize) {
        return std::nullopt;
    }
    return CellAt(tx, ty);
}

void AddSpice(Map& map, int cell) {
    if (map[cell] == kSpice) {
        map[cell] = kThickSpice;
    }
    if (map[cell] != kThickSpice) {
        if (CanBecomeSpice(map[cell])) {
            map[cell] = kSpice;
        }
        return;
    }
    // Thick spice spreads plain spice to its neighbours but cannot touch rock: one rock or
    // mountain neighbour turns it back into plain spice.
    const int px = cell % kMapSize;
    const int py = cell / kMapSize;
    for (int ny = py - 1; ny <= py + 1; ++ny) {
        for (int nx = px - 1; nx <= px + 1; ++nx) {
            if (nx < 0 || ny < 0 || ny >= kMapSize) {
                continue;
            }
            uint8_t& neighbour = map[CellAt(nx, ny)];
            if (!CanBecomeSpice(neighbour)) {
                map[cell] = kSpice;
            } else if (neighbour != kThickSpice) {
                neighbour = kSpice;
            }
        }
    }
}

int PlaceSpice(Random& random, Map& map) {
    const int fields = random.Next() & 0x2F;
    for (int f = 0; f < fields; ++f) {
        // Terminates for every seed: each map keeps over 2000 cells that can carry spice.
        int cx = 0;
        int cy = 0;
        do {
            cy = random.Next() & 63;
            cx = random.Next() & 63;
        } while (!CanBecomeSpice(map[CellAt(cx, cy)]));

        const int moves = random.Next() & 0x1F;
        for (int m = 0; m < moves; ++m) {
            std::optional<int> target;
            while (!target) {
                target = MoveTarget(random, cx, cy, random.Next() & 63);
            }
            AddSpice(map, *target);
        }
    }
    return fields;
}

// ---- Pass 6: edge shapes -----------------------------------------------------------------------

// Type of each tile picture, indexed by picture offset. The rock part is irregular (offset 4,
// only a left neighbour alike, is mostly rock); the final types follow the pictures.
// clang-format off
constexpr std::array<uint8_t, 81> kPictureType = {
    0, 1, 1, 1, 5, 1, 5, 5, 5, 5,
    5, 5, 5, 5, 5, 5, 4, 3, 3, 3,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
    3, 3, 2, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 7, 7, 7, 7, 6, 8,
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    8, 8, 8, 8, 8, 9, 9, 9, 9, 9,
    9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,
};
// clang-format on

void ShapeEdges(Map& map) {
    const Map old = map;
    for (int y = 0; y < kMapSize; ++y) {
        for (int x = 0; x < kMapSize; ++x) {
            const uint8_t type = old[CellAt(x, y)];
            // Rock treats mountain as alike and spice treats thick spice as alike.
            const auto alike = [type](uint8_t other) {
                switch (type) {
                    case kEntirelyRock:
                        return other == kEntirelyRock || other == kEntirelyMountain;
                    case kSpice:
                        return other == kSpice || other == kThickSpice;
                    default:
                        return other == type;
                }
            };
            // Off the map counts as alike.
            const auto same = [&](int nx, int ny) {
                const bool inside = nx >= 0 && nx < kMapSize && ny >= 0 && ny < kMapSize;
                return !inside || alike(old[CellAt(nx, ny)]);
            };
            const int mask = (same(x, y - 1) ? 1 : 0) | (same(x + 1, y) ? 2 : 0) |
                             (same(x, y + 1) ? 4 : 0) | (same(x - 1, y) ? 8 : 0);
            int picture = 0;
            switch (type) {
                case kEntirelyRock:
                    picture = 1 + mask;
                    break;
                case kEntirelyDrift:
                    picture = 17 + mask;
                    break;
                case kEntirelyMountain:
                    picture = 33 + mask;
                    break;
                case kSpice:
                    picture = 49 + mask;
                    break;
                case kThickSpice:
                    picture = 65 + mask;
                    break;
                default:
                    break;
            }
            map[CellAt(x, y)] = kPictureType[picture];
        }
    }
}

constexpr std::array<uint8_t, 10> kTerrainOfType = {
    TerrainSand,      // normal sand
    TerrainRock,      // partial rock: drawn as part of the rock area
    TerrainSand,      // entirely drift
    TerrainSand,      // partial drift
    TerrainRock,      // entirely rock
    TerrainRock,      // mostly rock
    TerrainMountain,  // entirely mountain
    TerrainMountain,  // partial mountain
    TerrainSpiceField, TerrainSpiceField,
};

}  // namespace

std::array<uint8_t, kCellCount> GenerateLandscapeTypes(int16_t seed, Checkpoints* checkpoints) {
    Checkpoints local{};
    Checkpoints& cp = checkpoints != nullptr ? *checkpoints : local;
    Random random(seed);
    Map map{};
    cp.coarseSum = CoarseHeights(random, map);
    cp.sumAfterPass2 = FillMidpoints(map);
    cp.sumAfterPass3 = Smooth(map);
    Classify(random, map, cp);
    cp.spiceFields = PlaceSpice(random, map);
    ShapeEdges(map);
    cp.typeCounts.fill(0);
    for (const uint8_t type : map) {
        ++cp.typeCounts[type];
    }
    return map;
}

std::array<uint8_t, kCellCount> GenerateTerrain(int16_t seed, Checkpoints* checkpoints) {
    std::array<uint8_t, kCellCount> terrain = GenerateLandscapeTypes(seed, checkpoints);
    for (uint8_t& cell : terrain) {
        cell = kTerrainOfType[cell];
    }
    return terrain;
}

std::optional<int16_t> ParseSeed(std::string_view text) {
    const char* const end = text.data() + text.size();
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || value < -32768 || value > 65535) {
        return std::nullopt;
    }
    // Unsigned seeds keep their low 16 bits, so 65535 and -1 are the same seed.
    return static_cast<int16_t>(value);
}

uint32_t Fnv1a(const uint8_t* data, size_t n) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        hash = (hash ^ data[i]) * 16777619u;
    }
    return hash;
}

}  // namespace zarnith::landscape
