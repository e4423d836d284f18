/*
 * Tells which map cells a structure covers, from its top-left cell and the width and height tables
 * indexed by type.
 */
#include "editing/Footprint.h"

#include "model/ScenarioModel.h"
#include "model/Vocabulary.h"

namespace zarnith {

namespace {

constexpr int StructureTypeCount = static_cast<int>(std::size(StructureWidth));

}  // namespace

Footprint StructureFootprint(int structureType) {
    if (structureType < 0 || structureType >= StructureTypeCount)
        return {1, 1};
    return {StructureWidth[structureType], StructureHeight[structureType]};
}

bool BlockOnMap(int cell, Footprint size) {
    return OnMap(cell) && CellColumn(cell) + size.Width <= MapColumns &&
           CellRow(cell) + size.Height <= MapRows;
}

bool FootprintCovers(int structureType, int position, int cell) {
    // One unsigned comparison rejects almost every entry of a full list.
    const auto offset = static_cast<unsigned>(cell - position);
    // A cell before the position fails too: 9 - 10 wraps to 4294967295 as unsigned.
    if (offset > static_cast<unsigned>(FarthestCovered))
        return false;
    const Footprint size = StructureFootprint(structureType);
    // An offset within range may still lie past the right edge or in the next row, so column and
    // row are checked apart.
    const int column = CellColumn(cell) - CellColumn(position);
    const int row = CellRow(cell) - CellRow(position);
    return column >= 0 && column < size.Width && row >= 0 && row < size.Height;
}

}  // namespace zarnith
