#pragma once

// The cells an object stands on: the geometry that placement, the object
// chooser, the cell hint, the arming of a tool and the map renderer share.
// Pixels are the map view's business (mapview/MapGeometry.h).

#include "model/ScenarioModel.h"

namespace zarnith {

struct Footprint {
    int Width;
    int Height;
};

// A spice field covers its cell and the cells to the right, below and
// diagonally below; a bloom, a unit, the cursor and the view's start one cell.
inline constexpr Footprint SpiceFieldFootprint{2, 2};
inline constexpr Footprint SingleCell{1, 1};

// Whether a spice field with its top-left cell at `position` covers `cell`:
// the field's cells p, p + 1, p + 64 and p + 65.
constexpr bool SpiceFieldCovers(int position, int cell) {
    const auto offset = static_cast<unsigned>(cell - position);
    return offset <= MapColumns + 1u && offset % MapColumns <= 1;
}

// The footprint of a structure type from the structure table. A type outside
// the table, which only a file can bring, still holds its own cell.
Footprint StructureFootprint(int structureType);

// Whether a block of this size with its top-left cell at `cell` lies wholly on
// the map: a block at the right or bottom edge does not run on into the next row.
bool BlockOnMap(int cell, Footprint size);

// No footprint reaches further from its top-left cell than this.
inline constexpr int FarthestCovered = 2 * MapColumns + 2;

// Whether a structure of this type with its top-left cell at `position`
// covers `cell`. A footprint is the block of cells the map draws: one that
// reaches the right or bottom edge ends there, it does not run on into the
// next row, so what the hint and the chooser name is what the map shows.
bool FootprintCovers(int structureType, int position, int cell);

}  // namespace zarnith
