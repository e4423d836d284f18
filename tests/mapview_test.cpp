/*
 * Tests the drawing of the map in two stages: first the renderer alone on a bare image, then the
 * map widget inside the main window. For the renderer, a slow painter draws the same model pixel
 * by pixel and the two images must be equal, while smaller tests check chosen pixels. For the
 * window, a fixture fills the map with one terrain and the tests drive palettes, mouse and layer
 * boxes, then look at both the model and the widget's image. A test that writes to the model
 * directly has to call RedrawMap before it looks at the image.
 */
#include <QCursor>
#include <QListWidget>
#include <QMouseEvent>
#include <random>

#include "editing/Placement.h"
#include "editing/PowerStats.h"
#include "mapview/MapRenderer.h"
#include "tests/WindowFixture.h"

namespace zarnith::test {
namespace {

// Drops the alpha, so colours are compared by their three channels alone.
Rgb PixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
            static_cast<std::uint8_t>(qBlue(p))};
}

// Every interior pixel of a cell has this colour.
::testing::AssertionResult CellIs(const QImage& image, int cell, Rgb colour) {
    // Offsets 1 to 6 leave out the cell's left column and top row, which carry the grid lines and
    // perhaps a frame. A unit fails this check for its house colour, because its border has
    // another colour.
    for (int dy = 1; dy < 7; ++dy)
        for (int dx = 1; dx < 7; ++dx) {
            const Rgb p =
                PixelAt(image, CellPixels * CellColumn(cell) + dx, CellPixels * CellRow(cell) + dy);
            if (!(p == colour))
                return ::testing::AssertionFailure()
                       << "cell " << cell << " pixel +" << dx << ",+" << dy << " is (" << int(p.r)
                       << "," << int(p.g) << "," << int(p.b) << ")";
        }
    return ::testing::AssertionSuccess();
}

// ---- The renderer on its own ----------------------------------------------

std::unique_ptr<ScenarioModel> RockMap() {
    // The terrain outlives ResetScenario. The reset also puts the cursor and the tactical frame at
    // cell 65, so a test that needs a clear top-left corner must move both away.
    auto model = ScenarioModel::Create();
    std::vector<std::uint8_t> terrain(CellCount, 2);
    model->Terrain.Assign(terrain.data());
    model->ResetScenario();
    return model;
}

// A plain painter written straight from the drawing rules, pixel by pixel, to
// hold the fast renderer to: same model, same layers, same image.
class ReferencePainter {
public:
    // Keeps a reference, so the image must outlive the painter and is changed in place.
    explicit ReferencePainter(QImage& image) : image_(image) {}

    // Takes the corner in pixels but the size in cells. It paints pixels 1 to 6 of each cell and
    // leaves the grid lines alone: x = 14 with w = 2 gives pixels 15 to 20 and 22 to 27.
    void FillCells(int x, int y, int w, int h, Rgb colour) {
        // The colour is stored before the range check, so a call whose corner is off the map still
        // leaves it behind for the next Outlined.
        fill_ = colour;
        if (x < 0 || x > MapPixels - 1 || y < 0 || y > MapPixels - 1)
            return;
        for (int c = x / CellPixels; c < x / CellPixels + w; ++c)
            for (int r = y / CellPixels; r < y / CellPixels + h; ++r)
                Rect(CellPixels * c + 1, CellPixels * r + 1, CellPixels * (c + 1),
                     CellPixels * (r + 1), colour);
    }
    // Right and bottom are exclusive: the border's last column is r - 1 and its last row b - 1.
    // The fill is the colour FillCells got last, so the order of the two calls matters.
    void Outlined(int l, int t, int r, int b, Rgb pen, bool outlineOnly) {
        if (!outlineOnly)
            Rect(l, t, r, b, fill_);
        Rect(l, t, r, t + 1, pen);
        Rect(l, b - 1, r, b, pen);
        Rect(l, t, l + 1, b, pen);
        Rect(r - 1, t, r, b, pen);
    }
    // Paints from back to front: terrain, spice, blooms, then house by house the buildings
    // followed by the units, then cursor, grid and frames. Where objects overlap the later one
    // wins, so a building of house 1 hides a unit of house 0 on the same cell. Changing this order
    // changes the picture the renderer is held to.
    void RedrawMap(const ScenarioModel& m, const MapLayers& layers) {
        if (layers.Terrain) {
            for (int row = 0; row < 64; ++row)
                for (int col = 0; col < 64; ++col) {
                    // Values 0 to 3 index the colour table; anything above gets the colour for
                    // unknown terrain.
                    const int v = m.Terrain.At(row * 64 + col);
                    FillCells(CellPixels * col, CellPixels * row, 1, 1,
                              v < 4 ? TerrainColour[v] : MapColours::UnknownTerrain);
                }
        } else {
            Rect(0, 0, MapPixels, MapPixels, MapColours::NoTerrain);
        }
        if (layers.PlacedSpice)
            for (int i = 0; i < m.SpiceFields.Count(); ++i)
                FillCells(X(m.SpiceFields[i].Position), Y(m.SpiceFields[i].Position), 2, 2,
                          MapColours::SpiceField);
        if (layers.Blooms)
            for (int i = 0; i < m.Blooms.Count(); ++i)
                FillCells(X(m.Blooms[i].Position), Y(m.Blooms[i].Position), 1, 1,
                          MapColours::Bloom);
        // Six houses are walked, so an entry whose owner is 6 or more matches none of them and
        // stays undrawn.
        for (int h = 0; h < 6; ++h) {
            if (m.BuildingLayer[h]) {
                for (int i = 0; i < m.GenericStructures.Count(); ++i) {
                    const GenericStructureEntry e = m.GenericStructures[i];
                    const int x = X(e.Position), y = Y(e.Position);
                    if (e.Owner != h)
                        continue;
                    if (e.Type == 0) {
                        FillCells(x, y, 1, 1, MapColours::Slab);
                        Outlined(x + 1, y + 1, x + 7, y + 7, HouseColour[h], false);
                    } else if (e.Type == 1) {
                        // The four cells are outlined as one square from x + 1 to x + 13, so no
                        // border runs between them. The fill also covers the grid pixels at x + 7
                        // until the grid is drawn again.
                        FillCells(x, y, 2, 2, MapColours::Slab);
                        Outlined(x + 1, y + 1, x + 14, y + 14, HouseColour[h], false);
                    } else if (e.Type == 14) {
                        // The square from x + 2 to x + 5 leaves a ring of slab one pixel wide
                        // around it.
                        FillCells(x, y, 1, 1, MapColours::Slab);
                        Outlined(x + 2, y + 2, x + 6, y + 6, HouseColour[h], false);
                    }
                }
                for (int i = 0; i < m.Structures.Count(); ++i) {
                    const StructureEntry e = m.Structures[i];
                    // The size tables have 19 entries, so 18 is the last type that may be used as
                    // an index.
                    if (e.Owner != h || e.Type > 18)
                        continue;
                    const int w = StructureWidth[e.Type], t = StructureHeight[e.Type];
                    const int x = X(e.Position), y = Y(e.Position);
                    // This call also loads the house colour as the fill for Outlined, which then
                    // closes the gaps between the cells. A 3 x 2 structure at (0, 0) gets a border
                    // from pixel 1 to 20 across and 1 to 13 down.
                    FillCells(x, y, w, t, HouseColour[h]);
                    Outlined(x + 1, y + 1, x + CellPixels * w, y + CellPixels * t,
                             MapColours::StructureBorder, false);
                }
            }
            if (m.UnitLayer[h])
                for (int i = 0; i < m.Units.Count(); ++i) {
                    const UnitEntry e = m.Units[i];
                    if (e.Owner != h)
                        continue;
                    FillCells(X(e.Position), Y(e.Position), 1, 1, HouseColour[h]);
                    Outlined(X(e.Position) + 1, Y(e.Position) + 1, X(e.Position) + 7,
                             Y(e.Position) + 7, MapColours::UnitBorder, false);
                }
        }
        FillCells(X(m.Basic.CursorPos), Y(m.Basic.CursorPos), 1, 1, MapColours::Cursor);
        // There are 65 lines each way, since the 64 cells need a closing line at pixel 448. Coming
        // after the objects, they cut through large structures.
        for (int i = 0; i <= 64; ++i) {
            Rect(CellPixels * i, 0, CellPixels * i + 1, MapPixels, MapColours::Grid);
            Rect(0, CellPixels * i, MapPixels, CellPixels * i + 1, MapColours::Grid);
        }
        // Scale 0 paints its sides on pixels 7 and 441, which encloses columns and rows 1 to 62.
        // The other scale uses 112 and 336, which encloses 16 to 47.
        if (m.Basic.MapScale == 0)
            Outlined(7, 7, 442, 442, MapColours::ScaleFrame, true);
        else
            Outlined(112, 112, 337, 337, MapColours::ScaleFrame, true);
        // The frame spans 15 by 10 cells plus one pixel, 15 * 7 + 1 = 106 and 10 * 7 + 1 = 71, so
        // that its far sides also lie on grid lines. Position 65 gives tx = ty = 1 and a frame
        // from (7, 7) to (112, 77).
        const int tx = m.Basic.TacticalPos % 64, ty = m.Basic.TacticalPos / 64;
        Outlined(CellPixels * tx, CellPixels * ty, CellPixels * tx + 106, CellPixels * ty + 71,
                 MapColours::TacticalFrame, true);
    }

private:
    static int X(int p) { return CellEdgePixel(CellColumn(p)); }
    static int Y(int p) { return CellEdgePixel(CellRow(p)); }
    // Paints a half-open box clipped to the image, so callers may pass shapes that stick out or
    // lie wholly outside.
    void Rect(int l, int t, int r, int b, Rgb c) {
        for (int y = std::max(t, 0); y < std::min(b, image_.height()); ++y)
            for (int x = std::max(l, 0); x < std::min(r, image_.width()); ++x)
                image_.setPixel(x, y, c.Argb());
    }
    QImage& image_;
    // Last colour handed to FillCells, read by Outlined.
    Rgb fill_{0, 0, 0};
};

TEST(MapRenderer, MatchesThePlainPainterOnACrowdedMap) {
    auto model = ScenarioModel::Create();
    // The fixed seed gives the same number sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint8_t> terrain(CellCount);
    for (auto& v : terrain)
        v = static_cast<std::uint8_t>(random() % 5);  // 4 is a byte no terrain has
    model->Terrain.Assign(terrain.data());
    model->ResetScenario();
    // Positions reach past the map and owners and types past their lists, as
    // a file may bring them; the edges of the map get their share.
    const auto position = [&] {
        // About one position in ten lies past the map, from 4096 to 6095, one in the last two
        // columns and one in the last two rows, where a wide footprint sticks out over the edge.
        // The rest are spread over the whole map.
        const int pick = static_cast<int>(random() % 10);
        if (pick == 0)
            return static_cast<std::uint16_t>(4096 + random() % 2000);
        if (pick == 1)
            return static_cast<std::uint16_t>(CellIndex(62 + random() % 2, random() % 64));
        if (pick == 2)
            return static_cast<std::uint16_t>(CellIndex(random() % 64, 62 + random() % 2));
        return static_cast<std::uint16_t>(random() % CellCount);
    };
    // Owners 6 and 7 belong to no house, so about a quarter of the owned entries must stay
    // undrawn.
    const auto owner = [&] { return static_cast<std::uint16_t>(random() % 8); };
    for (int i = 0; i < 400; ++i) {
        model->Units.Append(
            {owner(), static_cast<std::uint16_t>(random() % 30), 256, position(), 0, 0});
        model->Structures.Append(
            {owner(), static_cast<std::uint16_t>(random() % 22), 256, position()});
        // The reference painter draws types 0, 1 and 14; type 5 stands for those that must be
        // passed over.
        const std::uint16_t genericTypes[] = {0, 1, 14, 5};
        model->GenericStructures.Append({position(), owner(), genericTypes[random() % 4]});
        model->SpiceFields.Append({position()});
        model->Blooms.Append({position()});
    }
    // One house loses its units and another its buildings, so mixing up the two flags or the house
    // index would show in the image.
    model->UnitLayer[1] = 0;
    model->BuildingLayer[3] = 0;

    struct Setting {
        MapLayers Layers;
        std::uint16_t MapScale, Cursor, Tactical;
    };
    // Cursor and frame are tried at the corners and off the map: 4095 is column 63, row 63; 5000
    // is in row 78; a tactical position of 63 starts in the last column and sticks out to the
    // right; 65535 is in row 1023.
    const Setting settings[] = {{{true, true, true}, 0, 65, 65},
                                {{false, true, false}, 1, 4095, 4095},
                                {{true, false, true}, 0, 5000, 63},
                                {{true, true, true}, 1, 0, 65535}};
    for (const Setting& s : settings) {
        model->Basic.MapScale = s.MapScale;
        model->Basic.CursorPos = s.Cursor;
        model->Basic.TacticalPos = s.Tactical;
        QImage fast = MakeMapImage();
        MapRenderer(fast).RedrawMap(*model, s.Layers);
        QImage reference = MakeMapImage();
        ReferencePainter(reference).RedrawMap(*model, s.Layers);
        ASSERT_EQ(fast, reference) << "map scale " << s.MapScale << " cursor " << s.Cursor;

        // Redrawing a block over a spoilt image gives the same picture again.
        MapRenderer(fast).FillCells(140, 140, 3, 3, MapColours::PreviewPlacing);
        // Pixel 140 is 20 * 7, so the block is columns and rows 20 to 22. The redraw must also
        // bring back the parts of structures that start outside the block and reach into it.
        MapRenderer(fast).RedrawCells(*model, s.Layers, 140, 140, 3, 3);
        ASSERT_EQ(fast, reference);
    }
}

TEST(MapRenderer, AThreeByTwoStructureAtCellZero) {
    auto model = RockMap();
    model->Structures.Append({2, 4, 256, 0});  // Ordos "Heavy Fctry"
    model->Basic.MapScale = 1;                 // keeps the yellow frame away from the corner
    // After the reset both stand at 65, where the cursor and the white frame would paint over the
    // structure's lower row. Cell 4095 is the far corner.
    model->Basic.CursorPos = 4095;
    model->Basic.TacticalPos = 4095;
    QImage image = MakeMapImage();
    MapRenderer(image).RedrawMap(*model, {});

    const Rgb white = MapColours::StructureBorder, black = MapColours::Grid;
    const Rgb ordos = HouseColour[2];
    // The pixels at 7 and 14 are black because the grid is drawn on top of the border.
    for (int x = 1; x <= 20; ++x) {
        EXPECT_EQ(PixelAt(image, x, 1), x % 7 ? white : black) << x;
        EXPECT_EQ(PixelAt(image, x, 13), x % 7 ? white : black) << x;
    }
    for (int y = 1; y <= 13; ++y) {
        EXPECT_EQ(PixelAt(image, 1, y), y % 7 ? white : black) << y;
        EXPECT_EQ(PixelAt(image, 20, y), y % 7 ? white : black) << y;
    }
    for (int y = 2; y <= 12; ++y)
        for (int x = 2; x <= 19; ++x)
            EXPECT_EQ(PixelAt(image, x, y), (x % 7 && y % 7) ? ordos : black) << x << "," << y;
    // Pixel 21 is the grid line after the third column, 22 the first pixel of the next cell and
    // row 15 the first below the structure: nothing spills past the footprint.
    EXPECT_EQ(PixelAt(image, 21, 5), black);
    EXPECT_EQ(PixelAt(image, 22, 5), TerrainColour[2]);
    EXPECT_EQ(PixelAt(image, 5, 15), TerrainColour[2]);
}

TEST(MapRenderer, FramesForBothScalesAndTheTacticalView) {
    auto model = RockMap();  // TacticalPos 65 and CursorPos 65 after the reset
    for (const int scale : {0, 1}) {
        model->Basic.MapScale = static_cast<std::uint16_t>(scale);
        QImage image = MakeMapImage();
        MapRenderer(image).RedrawMap(*model, {});
        // The upper values are the last painted pixels, one less than the exclusive edges 442 and
        // 337.
        const int lo = scale == 0 ? 7 : 112, hi = scale == 0 ? 441 : 336;
        const Rgb yellow = MapColours::ScaleFrame, white = MapColours::TacticalFrame;
        // The yellow frame on the grid lines; where the white one crosses it, white wins.
        for (int i = lo; i <= hi; ++i) {
            // At scale 0 both frames share pixel row 7 from 7 to 112. At scale 1 the yellow frame
            // starts at (112, 112), below the white one's last row 77, so they don't meet.
            const bool underTactical = scale == 0 && i <= 112;
            EXPECT_EQ(PixelAt(image, i, hi), yellow) << i;
            EXPECT_EQ(PixelAt(image, hi, i), yellow) << i;
            EXPECT_EQ(PixelAt(image, i, lo), underTactical ? white : yellow) << i;
        }
        EXPECT_EQ(PixelAt(image, lo - 7, lo - 7), MapColours::Grid);
        EXPECT_EQ(PixelAt(image, hi + 7, hi + 7), MapColours::Grid);
        // Tactical frame: (7, 7) to (112, 77).
        for (int x = 7; x <= 112; ++x) {
            EXPECT_EQ(PixelAt(image, x, 77), white) << x;
            EXPECT_EQ(PixelAt(image, x, 7), white) << x;
        }
        for (int y = 7; y <= 77; ++y) {
            EXPECT_EQ(PixelAt(image, 112, y), white) << y;
            EXPECT_EQ(PixelAt(image, 7, y), white) << y;
        }
        EXPECT_EQ(PixelAt(image, 113, 77), MapColours::Grid);
        EXPECT_EQ(PixelAt(image, 112, 84), MapColours::Grid);
    }
}

TEST(MapRenderer, CursorAboveObjectsAndBelowFrames) {
    auto model = RockMap();
    model->Basic.CursorPos = 65;
    model->Units.Append({0, 9, 256, 65, 64, 3});
    model->Structures.Append({1, 2, 256, 0});  // a palace over cells 0 to 130
    QImage image = MakeMapImage();
    MapRenderer(image).RedrawMap(*model, {});
    // Cell 65 is the middle of the 3 x 3 palace and holds a unit as well, yet it shows the cursor
    // colour throughout.
    EXPECT_TRUE(CellIs(image, 65, MapColours::Cursor));
    // Its top-left corner lies on both frames: those are drawn last.
    EXPECT_EQ(PixelAt(image, 7, 7), MapColours::TacticalFrame);
    // Pixel 14 is the grid line to the right of cell 65, crossing the palace. Pixel (2, 2) is the
    // palace's fill just inside its border.
    EXPECT_EQ(PixelAt(image, 14, 10), MapColours::Grid);
    EXPECT_EQ(PixelAt(image, 2, 2), HouseColour[1]);
}

TEST(MapRenderer, TerrainLayerOffAndOutOfListValues) {
    auto model = RockMap();
    std::vector<std::uint8_t> terrain(CellCount, 0);
    terrain[300] = 9;
    model->Terrain.Assign(terrain.data());
    // Cell 5000 would be in row 78, past the last row 63, so neither the cursor nor the tactical
    // frame can cover the cells checked below.
    model->Basic.CursorPos = 5000;
    model->Basic.TacticalPos = 5000;
    // None of these entries may leave a mark: their owner, type or position is out of range. The
    // bloom at 4159 is the closest miss, in row 64, column 63, directly below the map's last cell.
    model->Units.Append({9, 40, 256, 5000, 0, 0});
    model->Structures.Append({0, 40, 256, 100});
    model->Structures.Append({0, 2, 256, 65535});
    model->GenericStructures.Append({200, 0, 7});
    model->SpiceFields.Append({65535});
    model->Blooms.Append({4159});

    QImage image = MakeMapImage();
    MapRenderer(image).RedrawMap(*model, {});
    EXPECT_TRUE(CellIs(image, 300, MapColours::UnknownTerrain));
    EXPECT_TRUE(CellIs(image, 100, TerrainColour[0]));  // a type with no footprint: skipped
    EXPECT_TRUE(CellIs(image, 200, TerrainColour[0]));

    // This redraw goes over the earlier picture, so the pixels that showed terrain must be painted
    // again. Background, grid and the yellow frame at 7 and 441 are what remains, and the loop
    // skips the frame.
    MapRenderer(image).RedrawMap(*model, {false, true, true});
    for (int y = 0; y < MapPixels; ++y)
        for (int x = 0; x < MapPixels; ++x) {
            const Rgb expected =
                (x % 7 == 0 || y % 7 == 0) ? MapColours::Grid : MapColours::NoTerrain;
            if (x % 7 == 0 && y % 7 == 0 && x >= 7 && x <= 441 && y >= 7 && y <= 441)
                continue;  // the scale frame's corners
            if ((x == 7 || x == 441) && y >= 7 && y <= 441)
                continue;
            if ((y == 7 || y == 441) && x >= 7 && x <= 441)
                continue;
            ASSERT_EQ(PixelAt(image, x, y), expected) << x << "," << y;
        }
}

// ---- The map in the main window -------------------------------------------

class MapView : public EditorFixture {
protected:
    // The terrain is changed in the model directly, so the image has to be redrawn by hand.
    MapView() {
        newScenario(QStringLiteral("1"));
        std::vector<std::uint8_t> terrain(CellCount, 2);
        model->Terrain.Assign(terrain.data());
        cp().RedrawMap();
    }

    // Refers to the widget's live image; a test that compares with an earlier state must take a
    // copy first.
    const QImage& image() { return find<MapWidget>("Map")->Image(); }

    // Assign takes a full map of cells, so the present values are copied out, one is changed and
    // the lot is handed back.
    void setTerrain(int cell, std::uint8_t value) {
        std::vector<std::uint8_t> terrain(model->Terrain.Data(), model->Terrain.Data() + CellCount);
        terrain[cell] = value;
        model->Terrain.Assign(terrain.data());
        cp().RedrawMap();
    }

    // Clicks a palette row as a user does; the row becomes the current one.
    static void clickRow(QListWidget* list, int row) {
        // The base call does the click and this helper adds the check. A failed ASSERT leaves the
        // helper, but not the test that called it.
        EditorFixture::clickRow(list, row);
        ASSERT_EQ(list->currentRow(), row);
    }

    // Puts the mouse over a pixel of the map and lets the preview timer tick once.
    void moveToPixel(int x, int y) {
        // The position is checked before the preview is drawn from it. PTTimer is called directly,
        // so the tests need not wait for the real timer.
        QTest::mouseMove(find<MapWidget>("Map"), QPoint(x, y));
        ASSERT_EQ(cp().Tools().MapMousePosition(), QPoint(x, y));
        cp().Tools().PTTimer();
    }
    void moveTo(int cell) {
        // The offsets 3 and 4 fall inside the cell, clear of the grid lines, and dividing by 7
        // gives back the same column and row.
        moveToPixel(CellPixels * CellColumn(cell) + 3, CellPixels * CellRow(cell) + 4);
    }

    // Clicks where the mouse already is, so moveTo has to come first.
    void clickMap(Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(find<MapWidget>("Map"), button, {}, cp().Tools().MapMousePosition());
    }
};

TEST_F(MapView, TheUnitToolPlacesPreviewsAndStaysArmed) {
    clickRow(find<QListWidget>("OBox"), 2);  // Ordos
    clickRow(find<QListWidget>("UBox"), 9);  // Tank
    EXPECT_TRUE(find<QTimer>("PT")->isActive());
    EXPECT_EQ(model->EditTool, ToolUnit);

    moveTo(200);
    EXPECT_TRUE(CellIs(image(), 200, MapColours::PreviewPlacing));
    // While a tool is armed and nothing has been placed yet, PT runs and HintTimer stands still.
    EXPECT_FALSE(find<QTimer>("HintTimer")->isActive());

    clickMap();
    ASSERT_EQ(model->Units.Count(), 1);
    const UnitEntry unit = model->Units[0];
    EXPECT_EQ(unit.Owner, 2);
    EXPECT_EQ(unit.Type, 9);
    EXPECT_EQ(unit.Position, 200);
    EXPECT_EQ(model->Undo.Action, ActionUnitPlaced);
    EXPECT_TRUE(prompter.Messages.empty());
    // Placing a unit leaves PT running and sets HintTimer going, so from here both are active.
    EXPECT_TRUE(find<QTimer>("PT")->isActive());
    EXPECT_TRUE(find<QTimer>("HintTimer")->isActive());
    // The redraw after the release shows the unit, not the outline.
    EXPECT_EQ(PixelAt(image(), CellPixels * 8 + 3, CellPixels * 3 + 3), HouseColour[2]);
    EXPECT_EQ(PixelAt(image(), CellPixels * 8 + 1, CellPixels * 3 + 3), MapColours::UnitBorder);

    // A second tank on the same cell is refused, and the tool stays armed.
    clickMap();
    EXPECT_EQ(model->Units.Count(), 1);
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Text, QStringLiteral("Cannot place unit here."));
    EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Error."));
    EXPECT_TRUE(find<QTimer>("PT")->isActive());
}

TEST_F(MapView, EveryToolRefusesWithItsMessage) {
    setTerrain(300, 3);
    // Arm runs inside the loops, not when the table is built, because the tool has to be chosen
    // anew before each try.
    struct Case {
        std::function<void()> Arm;
        int Cell;
        const char* Message;
    };
    // The first building is tried at 300 - 65 = 235, one row up and one column left. The bad cell
    // then lies under a later part of its footprint, which shows that more than the clicked cell
    // is tested.
    const Case cases[] = {
        {[&] { clickRow(find<QListWidget>("UBox"), 9); }, 300, "Cannot place unit here."},
        {[&] { click(find<QPushButton>("BField")); }, 300, "Cannot spice unit here."},
        {[&] { click(find<QPushButton>("BBloom")); }, 300, "Cannot place bloom here."},
        {[&] { clickRow(find<QListWidget>("BBox"), 9); }, 300 - 65, "Cannot place building here."},
        {[&] { clickRow(find<QListWidget>("BBox"), 14); }, 300, "Cannot place building here."},
    };
    for (const Case& c : cases) {
        prompter.Messages.clear();
        c.Arm();
        moveTo(c.Cell);
        clickMap();
        ASSERT_EQ(prompter.Messages.size(), 1u) << c.Message;
        EXPECT_EQ(prompter.Messages[0].Text, QString::fromLatin1(c.Message));
        EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Error."));
    }
    // These are the five lists the tools write to, so a sum of zero means that no refused click
    // left an entry behind.
    EXPECT_EQ(model->Units.Count() + model->Structures.Count() + model->GenericStructures.Count() +
                  model->SpiceFields.Count() + model->Blooms.Count(),
              0);

    // "Can place anywhere" lets the same placements through.
    click(find<QCheckBox>("CheckBox1"));
    EXPECT_EQ(model->CanPlaceAnywhere, 1);
    prompter.Messages.clear();
    // The same tries now pile up on cell 300. Row 9 of the building list ends in Structures and
    // row 14 in GenericStructures, so each of the five lists gets one entry.
    for (const Case& c : cases) {
        c.Arm();
        moveTo(c.Cell);
        clickMap();
    }
    EXPECT_TRUE(prompter.Messages.empty());
    EXPECT_EQ(model->Units.Count(), 1);
    EXPECT_EQ(model->SpiceFields.Count(), 1);
    EXPECT_EQ(model->Blooms.Count(), 1);
    EXPECT_EQ(model->Structures.Count(), 1);
    EXPECT_EQ(model->GenericStructures.Count(), 1);
}

TEST_F(MapView, Concrete4PreviewsTwoByTwoAndPlacesFourSlabs) {
    clickRow(find<QListWidget>("BBox"), 1);
    EXPECT_EQ(model->PreviewWidth, 2);
    EXPECT_EQ(model->PreviewHeight, 2);
    moveTo(100);
    // 164 and 165 are 100 and 101 one row further down, 64 cells on.
    for (const int cell : {100, 101, 164, 165})
        EXPECT_TRUE(CellIs(image(), cell, MapColours::PreviewPlacing)) << cell;
    clickMap();
    // The 2 x 2 block is stored as four entries, the last being its lower right cell, while the
    // undo record names a single action for them.
    ASSERT_EQ(model->GenericStructures.Count(), 4);
    EXPECT_EQ(model->GenericStructures[3].Position, 165);
    EXPECT_EQ(model->Undo.Action, ActionConcrete4Placed);
}

TEST_F(MapView, ThePreviewFollowsTheMouseAndLeavesNoTrace) {
    // Cell 202 is the top right cell of a 3 x 3 outline at 200, so the preview hides this unit and
    // has to give it back.
    model->Units.Append({0, 9, 256, 202, 64, 3});
    cp().RedrawMap();
    const QImage clean = image().copy();

    clickRow(find<QListWidget>("BBox"), 2);  // Palace, 3 x 3
    moveTo(200);
    EXPECT_TRUE(CellIs(image(), 202, MapColours::PreviewPlacing));
    // 130 = 2 * 64 + 2 leads from the first to the last cell of a 3 x 3 block.
    EXPECT_TRUE(CellIs(image(), 200 + 130, MapColours::PreviewPlacing));
    moveTo(1000);
    EXPECT_TRUE(CellIs(image(), 1000 + 130, MapColours::PreviewPlacing));
    // The cells under the old outline are back: the unit and the terrain.
    EXPECT_EQ(PixelAt(image(), CellPixels * 10 + 3, CellPixels * 3 + 3), HouseColour[0]);
    EXPECT_EQ(PixelAt(image(), CellPixels * 10 + 1, CellPixels * 3 + 3), MapColours::UnitBorder);
    EXPECT_TRUE(CellIs(image(), 200, TerrainColour[2]));

    // Left of the map no outline is drawn and the last one goes.
    moveToPixel(-20, 100);
    // Comparing whole images catches a leftover anywhere on the map, not just in the cells sampled
    // above.
    EXPECT_EQ(image(), clean);

    // The position tools preview in white.
    click(find<QPushButton>("Button6"));
    moveTo(300);
    EXPECT_TRUE(CellIs(image(), 300, MapColours::PreviewPosition));

    // A click on the window's surface disarms and wipes the outline.
    QTest::mouseClick(&cp(), Qt::LeftButton, {}, QPoint(628, 300));
    EXPECT_FALSE(find<QTimer>("PT")->isActive());
    EXPECT_TRUE(find<QTimer>("HintTimer")->isActive());
    EXPECT_EQ(image(), clean);
}

TEST_F(MapView, MapPosAndCursorMoveTheFramesAndRecordNothing) {
    // An unrelated action is put here first, so that a tool which wrote an undo record would be
    // noticed at the end.
    model->Undo.Action = ActionBloomDeleted;
    click(find<QPushButton>("Button5"));
    EXPECT_EQ(model->EditTool, ToolTacticalPos);
    moveTo(CellIndex(20, 30));
    clickMap();
    EXPECT_EQ(model->Basic.TacticalPos, CellIndex(20, 30));
    // This is the frame's last pixel, its lower right corner: 20 * 7 + 105 = 245 across and 30 * 7
    // + 70 = 280 down.
    EXPECT_EQ(PixelAt(image(), CellPixels * 20 + 105, CellPixels * 30 + 70),
              MapColours::TacticalFrame);

    click(find<QPushButton>("Button6"));
    EXPECT_EQ(model->EditTool, ToolCursorPos);
    moveTo(CellIndex(5, 6));
    clickMap();
    EXPECT_EQ(model->Basic.CursorPos, CellIndex(5, 6));
    EXPECT_TRUE(CellIs(image(), CellIndex(5, 6), MapColours::Cursor));
    EXPECT_EQ(model->Undo.Action, ActionBloomDeleted);
    EXPECT_TRUE(prompter.Messages.empty());
}

TEST_F(MapView, ARightClickDisarmsAndPlacesNothing) {
    model->Undo.Action = ActionBloomDeleted;
    clickRow(find<QListWidget>("UBox"), 2);
    moveTo(200);
    clickMap(Qt::RightButton);
    EXPECT_FALSE(find<QTimer>("PT")->isActive());
    EXPECT_TRUE(find<QTimer>("HintTimer")->isActive());
    EXPECT_EQ(model->Units.Count(), 0);
    EXPECT_EQ(model->Undo.Action, ActionBloomDeleted);
    // The cell is back to plain terrain, so the click that disarmed the tool also wiped its
    // preview.
    EXPECT_TRUE(CellIs(image(), 200, TerrainColour[2]));
}

TEST_F(MapView, OnlyAPressOnTheMapMakesAReleaseCount) {
    clickRow(find<QListWidget>("UBox"), 2);
    moveTo(200);
    MapWidget* map = find<MapWidget>("Map");
    // A bare release, as after a press that went down elsewhere.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(25, 25),
                        map->mapToGlobal(QPointF(25, 25)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The event goes straight to the widget with no press before it. Its point (25, 25) is in
    // column 3, row 3, well inside the map, so the position is no reason to ignore it.
    QApplication::sendEvent(map, &release);
    EXPECT_EQ(model->Units.Count(), 0);
    EXPECT_TRUE(find<QTimer>("PT")->isActive());

    // A press on the map and a release past its edge place nothing.
    QTest::mousePress(map, Qt::LeftButton, {}, QPoint(445, 25));
    // With a button held the test mouse does not move the cursor; put it there.
    QCursor::setPos(map->mapToGlobal(QPoint(452, 25)));
    ASSERT_EQ(cp().Tools().MapMousePosition(), QPoint(452, 25));
    QTest::mouseRelease(map, Qt::LeftButton, {}, QPoint(452, 25));
    // 452 / 7 = 64 is one column past the last, so the release hits no cell. Unlike a refused cell
    // this brings no message.
    EXPECT_EQ(model->Units.Count(), 0);
    EXPECT_TRUE(prompter.Messages.empty());
    EXPECT_TRUE(find<QTimer>("PT")->isActive());
}

TEST_F(MapView, LayersHideAndShow) {
    model->Units.Append({2, 9, 256, 200, 64, 3});  // Ordos
    model->Units.Append({0, 9, 256, 201, 64, 3});  // Harkonnen
    model->Structures.Append({2, 15, 256, 300});   // Ordos turret
    model->SpiceFields.Append({400});
    model->Blooms.Append({500});
    cp().RedrawMap();
    EXPECT_EQ(PixelAt(image(), CellPixels * 8 + 3, CellPixels * 3 + 3), HouseColour[2]);

    QComboBox* owner = find<QComboBox>("OwnerLayer");
    QCheckBox* unitLayer = find<QCheckBox>("LUnit");
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // test emits it itself.
    owner->setCurrentIndex(2);
    emit owner->activated(2);
    click(unitLayer);
    // The box changes the flag of the house chosen in OwnerLayer; the other houses keep theirs.
    EXPECT_EQ(model->UnitLayer[2], 0);
    EXPECT_EQ(model->UnitLayer[0], 1);
    EXPECT_TRUE(CellIs(image(), 200, TerrainColour[2]));
    EXPECT_EQ(PixelAt(image(), CellPixels * 9 + 3, CellPixels * 3 + 3), HouseColour[0]);
    EXPECT_EQ(PixelAt(image(), CellPixels * 44 + 3, CellPixels * 4 + 3),
              HouseColour[2]);  // its turret stays

    // Another house shows its own flags; coming back shows Ordos's again.
    owner->setCurrentIndex(0);
    emit owner->activated(0);
    EXPECT_TRUE(unitLayer->isChecked());
    owner->setCurrentIndex(2);
    emit owner->activated(2);
    EXPECT_FALSE(unitLayer->isChecked());
    click(find<QCheckBox>("LBuilding"));
    EXPECT_EQ(model->BuildingLayer[2], 0);
    EXPECT_TRUE(CellIs(image(), 300, TerrainColour[2]));

    // The next three boxes act on the whole map and not on one house. Cell 600 holds no object, so
    // it shows the bare background once the terrain is off.
    click(find<QCheckBox>("LPlacedSpice"));
    EXPECT_TRUE(CellIs(image(), 400, TerrainColour[2]));
    click(find<QCheckBox>("LBloom"));
    EXPECT_TRUE(CellIs(image(), 500, TerrainColour[2]));
    click(find<QCheckBox>("LTerrain"));
    EXPECT_TRUE(CellIs(image(), 600, MapColours::NoTerrain));
    EXPECT_EQ(PixelAt(image(), CellPixels * 9 + 3, CellPixels * 3 + 3), HouseColour[0]);
}

TEST_F(MapView, PowerStatsShowsTheTotals) {
    // Type 9 produces power and type 2, the palace, needs 80. The third number scales the output:
    // 96 / 256 of 100 is 37.5, which the text shows as 38.
    model->Structures.Append({0, 9, 256, 0});
    model->Structures.Append({0, 2, 256, 10});
    model->Structures.Append({2, 9, 96, 20});
    click(find<QPushButton>("Button8"));
    ASSERT_EQ(prompter.Messages.size(), 1u);
    EXPECT_EQ(prompter.Messages[0].Caption, QStringLiteral("Power stats"));
    // Houses without buildings still get their line, with zeros.
    EXPECT_EQ(prompter.Messages[0].Text,
              QStringLiteral("Harkonnen - Power:  100         Need:  80\r\n\r\n"
                             "Atreides - Power:  0         Need:  0\r\n\r\n"
                             "Ordos - Power:  38         Need:  0\r\n\r\n"
                             "Fremen - Power:  0         Need:  0\r\n\r\n"
                             "Sardaukar - Power:  0         Need:  0\r\n\r\n"
                             "Mercenary - Power:  0         Need:  0\r\n\r\n"));
    EXPECT_TRUE(find<QTimer>("HintTimer")->isActive());
}

}  // namespace
}  // namespace zarnith::test
