/*
 * Turns a scenario model into map pixels in two passes. The collecting pass goes through the
 * objects from bottom to top and notes in tiles_ what the last one leaves in each cell; the
 * painting pass then fills each cell's interior once, and the grid and frames go on last. A full
 * redraw and a block redraw share this path and differ only in which bare terrain cells they
 * paint. Cell interiors and grid lines never overlap, so the two kinds of drawing cannot damage
 * each other.
 */
#include "mapview/MapRenderer.h"

#include <algorithm>

namespace zarnith {

namespace {

// One bit per side, so that a cell can carry several: the top-left corner of a larger block holds
// 1 + 2 = 3, a block of a single cell all four, 15.
enum Edge : std::uint8_t { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };
constexpr std::uint8_t AllEdges = EdgeLeft | EdgeTop | EdgeRight | EdgeBottom;
constexpr int Interior = CellPixels - 1;  // the 6 x 6 pixels inside a cell's grid lines

Rgb TerrainColourOf(std::uint8_t value) {
    return value < std::size(TerrainColour) ? TerrainColour[value] : MapColours::UnknownTerrain;
}

// Works on the caller's own image: one of the wrong size is replaced and its picture lost, while
// one of the right size only has its pixels converted. ARGB32 may stay, as it too stores 32 bits
// per pixel in the same order.
QImage& AsMapImage(QImage& image) {
    if (image.width() != MapPixels || image.height() != MapPixels)
        image = MakeMapImage();
    else if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image.convertTo(QImage::Format_RGB32);
    return image;
}

}  // namespace

QImage MakeMapImage() {
    QImage image(MapPixels, MapPixels, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// bits_ is declared before stride_ and so is set first; the stride is then read from the image as
// AsMapImage left it. The call to bits() also detaches a shared QImage, so drawing does not reach
// other copies.
MapRenderer::MapRenderer(QImage& image)
    : bits_(reinterpret_cast<std::uint32_t*>(AsMapImage(image).bits())),
      stride_(static_cast<int>(image.bytesPerLine() / 4)) {}

// Right and bottom lie one past the area. Clipping to the image here lets callers pass rectangles
// that stick out on any side.
void MapRenderer::FillRect(int left, int top, int right, int bottom, std::uint32_t argb) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, MapPixels);
    bottom = std::min(bottom, MapPixels);
    // The test of left against right keeps std::fill from getting a reversed range when the
    // rectangle lies wholly beside the image.
    for (int y = top; y < bottom && left < right; ++y)
        std::fill(Row(y) + left, Row(y) + right, argb);
}

// The border lies inside the rectangle: with left 7 and right 442 the upright lines are at pixels
// 7 and 441.
void MapRenderer::OutlineOnly(int left, int top, int right, int bottom, Rgb pen) {
    const std::uint32_t argb = pen.Argb();
    FillRect(left, top, right, top + 1, argb);
    FillRect(left, bottom - 1, right, bottom, argb);
    FillRect(left, top, left + 1, bottom, argb);
    FillRect(right - 1, top, right, bottom, argb);
}

void MapRenderer::FillCells(int x, int y, int width, int height, Rgb colour) {
    // Pixel 448, the closing grid line, passes this test but gives column or row 64, whose
    // interior starts at 449 and is clipped away.
    if (x < 0 || x > MapPixels - 1 || y < 0 || y > MapPixels - 1)
        return;
    const int c0 = CellLineOfPixel(x);
    const int r0 = CellLineOfPixel(y);
    const std::uint32_t argb = colour.Argb();
    for (int c = c0; c < c0 + width; ++c)
        for (int r = r0; r < r0 + height; ++r)
            FillRect(CellEdgePixel(c) + 1, CellEdgePixel(r) + 1, CellEdgePixel(c + 1),
                     CellEdgePixel(r + 1), argb);
}

void MapRenderer::RedrawMap(const ScenarioModel& model, const MapLayers& layers) {
    // With wholeMap set the block is not consulted, so its values here do not matter.
    Redraw(model, layers, 0, 0, MapColumns, MapRows, true);
}

// x and y are pixels, but width and height count cells. A start left of or above the image is
// allowed: pixel -14 gives column -2, and only the part of the block on the map is drawn.
void MapRenderer::RedrawCells(const ScenarioModel& model, const MapLayers& layers, int x, int y,
                              int width, int height) {
    Redraw(model, layers, CellLineOfPixel(x), CellLineOfPixel(y), width, height, false);
}

// Cells of the block get their terrain unless an object lies on them; cells
// outside it change only where an object lies, exactly as drawing the block's
// terrain and then every object over the old picture would leave them.
void MapRenderer::Redraw(const ScenarioModel& model, const MapLayers& layers, int c0, int r0,
                         int width, int height, bool wholeMap) {
    // Every tile must be back to Terrain before collecting, or objects from the previous redraw
    // would still show.
    tiles_.assign(CellCount, Tile{});
    CollectObjects(model, layers);
    const std::uint32_t noTerrain = MapColours::NoTerrain.Argb();
    for (int row = 0; row < MapRows; ++row) {
        const bool rowInBlock = wholeMap || (row >= r0 && row < r0 + height);
        for (int column = 0; column < MapColumns; ++column) {
            const Tile& tile = tiles_[CellIndex(column, row)];
            const bool inBlock = rowInBlock && (wholeMap || (column >= c0 && column < c0 + width));
            // Such a cell keeps its old pixels, so a cell that an object has just left must lie
            // inside the block to get its terrain back.
            if (tile.Kind == TileKind::Terrain && !inBlock)
                continue;
            const std::uint32_t terrain =
                layers.Terrain ? TerrainColourOf(model.Terrain.At(CellIndex(column, row))).Argb()
                               : noTerrain;
            PaintTile(column, row, tile, terrain);
        }
    }
    // Needed after a block redraw too, because DrawFrames paints the whole grid again and so wipes
    // frames left at an earlier place.
    DrawFrames(model);
}

void MapRenderer::PaintTile(int column, int row, const Tile& tile, std::uint32_t terrain) {
    // The added ones step over the grid lines above and to the left of the interior.
    std::uint32_t* origin = Row(CellEdgePixel(row) + 1) + CellEdgePixel(column) + 1;
    for (int dy = 0; dy < Interior; ++dy) {
        std::uint32_t* line = origin + static_cast<std::ptrdiff_t>(dy) * stride_;
        switch (tile.Kind) {
            case TileKind::Terrain:
                std::fill(line, line + Interior, terrain);
                break;
            case TileKind::Solid:
                std::fill(line, line + Interior, tile.Fill);
                break;
            case TileKind::Framed:
                // The outer rows are all pen, corners included. The break leaves only the switch,
                // and the loop goes on to the next row.
                if ((dy == 0 && (tile.Edges & EdgeTop)) ||
                    (dy == Interior - 1 && (tile.Edges & EdgeBottom))) {
                    std::fill(line, line + Interior, tile.Pen);
                    break;
                }
                std::fill(line, line + Interior, tile.Fill);
                if (tile.Edges & EdgeLeft)
                    line[0] = tile.Pen;
                if (tile.Edges & EdgeRight)
                    line[Interior - 1] = tile.Pen;
                break;
            case TileKind::Wall:
                // A slab with a ring one pixel in from the cell's edge.
                std::fill(line, line + Interior, tile.Fill);
                // Of rows 0 to 5, rows 1 and 4 draw the ring's top and bottom over pixels 1 to 4,
                // rows 2 and 3 only its sides at pixels 1 and 4.
                if (dy == 1 || dy == Interior - 2) {
                    std::fill(line + 1, line + Interior - 1, tile.Pen);
                } else if (dy > 1 && dy < Interior - 2) {
                    line[1] = tile.Pen;
                    line[Interior - 2] = tile.Pen;
                }
                break;
        }
    }
}

// A block of cells from a stored position; the cells past the right or bottom
// edge are cut off, as the image edge cuts the drawing.
void MapRenderer::SolidBlock(int position, int width, int height, Rgb colour) {
    const int c0 = CellColumn(position);
    const int r0 = CellRow(position);
    for (int r = r0; r < std::min(r0 + height, MapRows); ++r)
        for (int c = c0; c < std::min(c0 + width, MapColumns); ++c) {
            Tile& tile = tiles_[CellIndex(c, r)];
            // Pen and Edges may still hold values from an object beneath; PaintTile does not read
            // them for a solid tile.
            tile.Kind = TileKind::Solid;
            tile.Fill = colour.Argb();
        }
}

// The cells of an outlined rectangle that runs from the first interior pixel
// of the block's top-left cell to the last interior pixel of its bottom-right
// cell: each cell carries the border on the sides where the block ends.
void MapRenderer::FramedBlock(int position, int width, int height, Rgb pen, Rgb fill) {
    const int c0 = CellColumn(position);
    const int r0 = CellRow(position);
    for (int r = r0; r < std::min(r0 + height, MapRows); ++r)
        for (int c = c0; c < std::min(c0 + width, MapColumns); ++c) {
            Tile& tile = tiles_[CellIndex(c, r)];
            tile.Kind = TileKind::Framed;
            tile.Fill = fill.Argb();
            tile.Pen = pen.Argb();
            // The sides come from the full width and height, not the clipped ones: a block 3 wide
            // from column 62 fills 62 and 63, and column 63 gets no right border because the block
            // would end at 64.
            tile.Edges = static_cast<std::uint8_t>(
                (c == c0 ? EdgeLeft : 0) | (c == c0 + width - 1 ? EdgeRight : 0) |
                (r == r0 ? EdgeTop : 0) | (r == r0 + height - 1 ? EdgeBottom : 0));
        }
}

// The order of the calls is the stacking order, as a later object overwrites the tile of an
// earlier one.
void MapRenderer::CollectObjects(const ScenarioModel& model, const MapLayers& layers) {
    if (layers.PlacedSpice) {
        const std::uint16_t* position = model.SpiceFields.Column(&CellEntry::Position);
        for (int i = 0; i < model.SpiceFields.Count(); ++i)
            SolidBlock(position[i], SpiceFieldFootprint.Width, SpiceFieldFootprint.Height,
                       MapColours::SpiceField);
    }
    if (layers.Blooms) {
        const std::uint16_t* position = model.Blooms.Column(&CellEntry::Position);
        for (int i = 0; i < model.Blooms.Count(); ++i)
            SolidBlock(position[i], 1, 1, MapColours::Bloom);
    }
    // Houses are stacked whole, one after another, so a structure of house 1 covers a unit of
    // house 0 on the same cell.
    for (int house = 0; house < HouseCount; ++house) {
        if (model.BuildingLayer[house])
            CollectStructures(model, house);
        if (model.UnitLayer[house])
            CollectUnits(model, house);
    }
    // Comes last so that no object can hide the cursor.
    SolidBlock(model.Basic.CursorPos, 1, 1, MapColours::Cursor);
}

// Slabs and walls go first, so that a structure standing on slabs covers them.
void MapRenderer::CollectStructures(const ScenarioModel& model, int house) {
    const Rgb houseColour = HouseColour[house];

    const auto& generic = model.GenericStructures;
    const std::uint16_t* gOwner = generic.Column(&GenericStructureEntry::Owner);
    const std::uint16_t* gType = generic.Column(&GenericStructureEntry::Type);
    const std::uint16_t* gPosition = generic.Column(&GenericStructureEntry::Position);
    for (int i = 0; i < generic.Count(); ++i) {
        if (gOwner[i] != house)
            continue;
        switch (gType[i]) {
            case StructureConcrete:
            case StructureConcrete4: {
                const Footprint size = StructureFootprint(gType[i]);
                FramedBlock(gPosition[i], size.Width, size.Height, houseColour, MapColours::Slab);
                break;
            }
            case StructureWall:
                // The stored position indexes tiles_ directly here, without the loop limits the
                // block functions have, so it must be checked first.
                if (OnMap(gPosition[i])) {
                    Tile& tile = tiles_[gPosition[i]];
                    tile.Kind = TileKind::Wall;
                    tile.Fill = MapColours::Slab.Argb();
                    tile.Pen = houseColour.Argb();
                }
                break;
            default:
                break;
        }
    }

    const auto& structures = model.Structures;
    const std::uint16_t* sOwner = structures.Column(&StructureEntry::Owner);
    const std::uint16_t* sType = structures.Column(&StructureEntry::Type);
    const std::uint16_t* sPosition = structures.Column(&StructureEntry::Position);
    for (int i = 0; i < structures.Count(); ++i) {
        if (sOwner[i] != house)
            continue;
        // A type outside the table has no footprint to draw.
        if (sType[i] >= std::size(StructureWidth))
            continue;
        const Footprint size = StructureFootprint(sType[i]);
        // The colours swap roles compared with slabs: here the house colour fills the block and
        // the border is fixed.
        FramedBlock(sPosition[i], size.Width, size.Height, MapColours::StructureBorder,
                    houseColour);
    }
}

// Each unit is a block of one cell with all four borders, which leaves 4 x 4 pixels of house
// colour in the middle.
void MapRenderer::CollectUnits(const ScenarioModel& model, int house) {
    const Rgb houseColour = HouseColour[house];
    const auto& units = model.Units;
    const std::uint16_t* owner = units.Column(&UnitEntry::Owner);
    const std::uint16_t* position = units.Column(&UnitEntry::Position);
    for (int i = 0; i < units.Count(); ++i)
        if (owner[i] == house)
            FramedBlock(position[i], 1, 1, MapColours::UnitBorder, houseColour);
}

void MapRenderer::DrawFrames(const ScenarioModel& model) {
    const std::uint32_t grid = MapColours::Grid.Argb();
    for (int y = 0; y < MapPixels; ++y) {
        std::uint32_t* row = Row(y);
        // Rows 0, 7 and so on to 448 are grid lines from end to end; the others get just one pixel
        // per column line.
        if (y % CellPixels == 0) {
            std::fill(row, row + MapPixels, grid);
            continue;
        }
        for (int x = 0; x < MapPixels; x += CellPixels)
            row[x] = grid;
    }
    // Both scale frames and the tactical frame lie on grid lines, such as 112 = 16 x 7 and 336 =
    // 48 x 7, so they leave cell interiors untouched and must follow the grid.
    const PixelFrame& scale = model.Basic.MapScale == 0 ? LargeScaleFrame : SmallScaleFrame;
    OutlineOnly(scale.Left, scale.Top, scale.Right, scale.Bottom, MapColours::ScaleFrame);

    // The last column of the frame is left + 105, 15 cells on, and the last row top + 70, 10 cells
    // down; what runs past the image is clipped.
    const int left = CellEdgePixel(CellColumn(model.Basic.TacticalPos));
    const int top = CellEdgePixel(CellRow(model.Basic.TacticalPos));
    OutlineOnly(left, top, left + TacticalFrameWidth, top + TacticalFrameHeight,
                MapColours::TacticalFrame);
}

}  // namespace zarnith
