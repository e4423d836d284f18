#pragma once

// Where a structure stands and which cell the mouse is on: the geometry that
// placement, the object chooser and the cell hint share.

#include <optional>

namespace zarnith {

struct Footprint {
    int Width;
    int Height;
};

// The footprint of a structure type from the structure table. A type outside
// the table, which only a file can bring, still holds its own cell.
Footprint StructureFootprint(int structureType);

// Whether a structure of this type with its top-left cell at `position`
// covers `cell`. A footprint is the block of cells the map draws: one that
// reaches the right or bottom edge ends there, it does not run on into the
// next row, so what the hint and the chooser name is what the map shows.
bool FootprintCovers(int structureType, int position, int cell);

// The cell under a pixel of the map image, or nothing when the pixel lies off
// the 64 x 64 cells (left of or above the image, or on or past its last line).
std::optional<int> CellFromMapPixel(int x, int y);

}  // namespace zarnith
