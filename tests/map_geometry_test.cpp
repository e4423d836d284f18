/*
 * Checks the arithmetic that turns map pixels into cell numbers and the test for cells under a
 * spice field, where a cell is 7 pixels wide and a row has 64 cells, so pixels from 448 on belong
 * to no cell.
 */
#include <gtest/gtest.h>

#include <optional>

#include "editing/Footprint.h"
#include "mapview/MapGeometry.h"

using namespace zarnith;

TEST(MapGeometry, MapPixelsToCells) {
    struct Case {
        int x, y;
        std::optional<int> cell;
    };
    const Case cases[] = {
        {0, 0, 0},
        {6, 6, 0},
        {7, 0, 1},
        {0, 7, 64},
        {447, 447, 4095},
        {448, 0, std::nullopt},
        {0, 448, std::nullopt},
        // Division toward zero would put these on column or row 0.
        {-3, 10, std::nullopt},
        {10, -1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellFromMapPixel(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(MapGeometry, PixelsToCells) {
    struct Case {
        int X, Y;
        std::optional<int> Cell;
    };
    // The last case traces the formula: pixel (59, 27) is column 59 / 7 = 8 and row 27 / 7 = 3, so
    // cell 3 * 64 + 8 = 200.
    const Case cases[] = {
        {0, 0, 0},    {6, 6, 0},    {7, 0, 1},      {0, 7, 64},     {447, 447, 4095},
        {447, 0, 63}, {448, 0, {}}, {0, 448, {}},   {448, 448, {}}, {-1, 10, {}},
        {10, -1, {}}, {-6, 70, {}}, {1000, 10, {}}, {10, 1000, {}}, {7 * 8 + 3, 7 * 3 + 6, 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellFromMapPixel(c.X, c.Y), c.Cell) << c.X << "," << c.Y;
}

TEST(MapGeometry, SpiceFieldCoversItsTwoByTwoBlockOnly) {
    const int p = CellIndex(10, 10);
    // With the field at cell 650, the covered cells are 650, 651, 714 and 715.
    for (int cell = 0; cell < CellCount; ++cell) {
        const int dc = CellColumn(cell) - CellColumn(p);
        const int dr = CellRow(cell) - CellRow(p);
        EXPECT_EQ(SpiceFieldCovers(p, cell), dc >= 0 && dc < SpiceFieldFootprint.Width && dr >= 0 &&
                                                 dr < SpiceFieldFootprint.Height)
            << cell;
    }
}
