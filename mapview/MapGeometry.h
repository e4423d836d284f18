#pragma once

// Where a cell lies in the map image and which cell a pixel is on: the one
// owner of cell-to-pixel geometry, for the renderer, the map widget, the
// picture and the main window's mouse. Plain C++, so that the pure tests
// can check it.

#include <optional>

#include "model/ScenarioModel.h"

namespace zarnith {

// A cell of the map image is 7 x 7 pixels: a grid line and a 6 x 6 interior.
constexpr int CellPixels = 7;
constexpr int MapPixels = MapColumns * CellPixels + 1;  // 449: 64 cells and the closing grid line

// The pixel of the map image where a column's or a row's grid line lies.
constexpr int CellEdgePixel(int columnOrRow) {
    return columnOrRow * CellPixels;
}

// The column or row whose cell holds the pixel, by plain division: it
// truncates toward zero and does not stop at the map's edge, which the
// callers that draw part of a block rely on. CellFromMapPixel is the checked form.
constexpr int CellLineOfPixel(int pixel) {
    return pixel / CellPixels;
}

// The cell under a pixel of the map image, or nothing when the pixel lies off
// the 64 x 64 cells (left of or above the image, or on or past its last line).
constexpr std::optional<int> CellFromMapPixel(int x, int y) {
    // Division truncates toward zero, so a pixel left of or above the image
    // would otherwise land in column or row 0.
    if (x < 0 || y < 0)
        return std::nullopt;
    const int column = CellLineOfPixel(x);
    const int row = CellLineOfPixel(y);
    if (column >= MapColumns || row >= MapRows)
        return std::nullopt;
    return CellIndex(column, row);
}

}  // namespace zarnith
