#pragma once

// Where a structure stands and which cell a pixel of the map image is on: the
// geometry that placement, the object chooser, the cell hint and the map
// renderer share.

#include <optional>

#include "ScenarioModel.h"

namespace zarnith {

// A cell of the map image is 7 x 7 pixels: a grid line and a 6 x 6 interior.
constexpr int CellPixels = 7;
constexpr int MapPixels = MapColumns * CellPixels + 1;  // 449: 64 cells and the closing grid line

// The pixel of the map image where a column's or a row's grid line lies.
constexpr int CellEdgePixel(int columnOrRow) {
    return columnOrRow * CellPixels;
}

struct Footprint {
    int Width;
    int Height;
};

// The footprint of a structure type from the structure table. A type outside
// the table, which only a file can bring, still holds its own cell.
Footprint StructureFootprint(int structureType);

// Whether a block of this size with its top-left cell at `cell` lies wholly on
// the map: a block at the right or bottom edge does not run on into the next row.
bool BlockOnMap(int cell, Footprint size);

// Whether a structure of this type with its top-left cell at `position`
// covers `cell`. A footprint is the block of cells the map draws: one that
// reaches the right or bottom edge ends there, it does not run on into the
// next row, so what the hint and the chooser name is what the map shows.
bool FootprintCovers(int structureType, int position, int cell);

// The cell under a pixel of the map image, or nothing when the pixel lies off
// the 64 x 64 cells (left of or above the image, or on or past its last line).
std::optional<int> CellFromMapPixel(int x, int y);

}  // namespace zarnith
