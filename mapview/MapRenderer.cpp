#include "MapRenderer.h"

#include <algorithm>

namespace zarnith {

namespace {

// Pixel origin of a stored position; positions off the map still map to a
// pixel (possibly outside the image), which the clipping then drops.
constexpr int OriginX(int position) {
    return CellPixels * (position % MapColumns);
}
constexpr int OriginY(int position) {
    return CellPixels * (position / MapColumns);
}

Rgb TerrainColourOf(std::uint8_t value) {
    return value < std::size(TerrainColour) ? TerrainColour[value] : MapColours::UnknownTerrain;
}

QImage& InRendererFormat(QImage& image) {
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image.convertTo(QImage::Format_RGB32);
    return image;
}

}  // namespace

QImage MakeMapImage() {
    QImage image(MapPixels, MapPixels, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

MapRenderer::MapRenderer(QImage& image)
    : bits_(reinterpret_cast<std::uint32_t*>(InRendererFormat(image).bits())),
      width_(image.width()),
      height_(image.height()),
      stride_(static_cast<int>(image.bytesPerLine() / 4)) {}

void MapRenderer::FillRect(int left, int top, int right, int bottom, std::uint32_t argb) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom)
        return;
    for (int y = top; y < bottom; ++y)
        std::fill(Row(y) + left, Row(y) + right, argb);
}

void MapRenderer::OutlinedRect(int left, int top, int right, int bottom, Rgb pen, Rgb fill) {
    if (right - left < 1 || bottom - top < 1)
        return;
    const int x0 = std::max(left, 0);
    const int x1 = std::min(right, width_);
    const int y0 = std::max(top, 0);
    const int y1 = std::min(bottom, height_);
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::uint32_t penArgb = pen.Argb();
    const std::uint32_t fillArgb = fill.Argb();
    const bool leftEdge = left == x0;
    const bool rightEdge = right == x1;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = Row(y);
        if (y == top || y == bottom - 1) {
            std::fill(row + x0, row + x1, penArgb);
            continue;
        }
        std::fill(row + x0, row + x1, fillArgb);
        if (leftEdge)
            row[left] = penArgb;
        if (rightEdge)
            row[right - 1] = penArgb;
    }
}

void MapRenderer::OutlineOnly(int left, int top, int right, int bottom, Rgb pen) {
    const std::uint32_t argb = pen.Argb();
    FillRect(left, top, right, top + 1, argb);
    FillRect(left, bottom - 1, right, bottom, argb);
    FillRect(left, top, left + 1, bottom, argb);
    FillRect(right - 1, top, right, bottom, argb);
}

void MapRenderer::FillCells(int x, int y, int width, int height, Rgb colour) {
    if (x < 0 || x > MapPixels - 1 || y < 0 || y > MapPixels - 1)
        return;
    const int c0 = x / CellPixels;
    const int r0 = y / CellPixels;
    const std::uint32_t argb = colour.Argb();
    for (int c = c0; c < c0 + width; ++c)
        for (int r = r0; r < r0 + height; ++r)
            FillRect(CellPixels * c + 1, CellPixels * r + 1, CellPixels * c + 7, CellPixels * r + 7,
                     argb);
}

void MapRenderer::TerrainCell(const ScenarioModel& model, const MapLayers& layers, int column,
                              int row) {
    const Rgb colour = layers.Terrain ? TerrainColourOf(model.Terrain.At(CellIndex(column, row)))
                                      : MapColours::NoTerrain;
    FillCells(CellPixels * column, CellPixels * row, 1, 1, colour);
}

// Fills every cell interior with its terrain colour. It builds one pixel line
// per row of cells and copies it into the row's six lines; the grid pixels in
// between get black, which the grid drawn at the end gives them anyway.
void MapRenderer::DrawTerrain(const ScenarioModel& model) {
    std::uint32_t line[MapPixels];
    const std::uint32_t grid = MapColours::Grid.Argb();
    for (int row = 0; row < MapRows; ++row) {
        for (int column = 0; column < MapColumns; ++column) {
            const std::uint32_t colour =
                TerrainColourOf(model.Terrain.At(CellIndex(column, row))).Argb();
            std::uint32_t* cell = line + CellPixels * column;
            cell[0] = grid;
            std::fill(cell + 1, cell + CellPixels, colour);
        }
        line[MapPixels - 1] = grid;
        const int width = std::min(width_, MapPixels);
        for (int y = CellPixels * row + 1; y < CellPixels * row + CellPixels && y < height_; ++y)
            std::copy(line, line + width, Row(y));
    }
}

void MapRenderer::RedrawMap(const ScenarioModel& model, const MapLayers& layers) {
    if (layers.Terrain)
        DrawTerrain(model);
    else
        FillRect(0, 0, MapPixels, MapPixels, MapColours::NoTerrain.Argb());
    DrawObjects(model, layers);
}

void MapRenderer::RedrawCells(const ScenarioModel& model, const MapLayers& layers, int x, int y,
                              int width, int height) {
    const int c0 = x / CellPixels;
    const int r0 = y / CellPixels;
    for (int row = r0; row < r0 + height; ++row)
        for (int column = c0; column < c0 + width; ++column)
            if (column >= 0 && column < MapColumns && row >= 0 && row < MapRows)
                TerrainCell(model, layers, column, row);
    DrawObjects(model, layers);
}

void MapRenderer::DrawObjects(const ScenarioModel& model, const MapLayers& layers) {
    if (layers.PlacedSpice) {
        const std::uint16_t* position = model.SpiceFields.Column(&CellEntry::Position);
        for (int i = 0; i < model.SpiceFields.Count(); ++i)
            FillCells(OriginX(position[i]), OriginY(position[i]), 2, 2, MapColours::SpiceField);
    }
    if (layers.Blooms) {
        const std::uint16_t* position = model.Blooms.Column(&CellEntry::Position);
        for (int i = 0; i < model.Blooms.Count(); ++i)
            FillCells(OriginX(position[i]), OriginY(position[i]), 1, 1, MapColours::Bloom);
    }
    for (int house = 0; house < HouseCount; ++house) {
        if (model.BuildingLayer[house])
            DrawStructures(model, house);
        if (model.UnitLayer[house])
            DrawUnits(model, house);
    }
    FillCells(OriginX(model.Basic.CursorPos), OriginY(model.Basic.CursorPos), 1, 1,
              MapColours::Cursor);
    DrawFrames(model);
}

// Each object is its cells filled and then an outlined rectangle filled with
// the same colour. Except for the wall, that rectangle covers every pixel the
// cell fill would touch, so only the rectangle is drawn: the image is the same.
void MapRenderer::DrawStructures(const ScenarioModel& model, int house) {
    const Rgb houseColour = HouseColour[house];

    const auto& generic = model.GenericStructures;
    const std::uint16_t* gOwner = generic.Column(&GenericStructureEntry::Owner);
    const std::uint16_t* gType = generic.Column(&GenericStructureEntry::Type);
    const std::uint16_t* gPosition = generic.Column(&GenericStructureEntry::Position);
    for (int i = 0; i < generic.Count(); ++i) {
        if (gOwner[i] != house)
            continue;
        const int x = OriginX(gPosition[i]);
        const int y = OriginY(gPosition[i]);
        switch (gType[i]) {
            case StructureConcrete:
                OutlinedRect(x + 1, y + 1, x + 7, y + 7, houseColour, MapColours::Slab);
                break;
            case StructureConcrete4:
                OutlinedRect(x + 1, y + 1, x + 14, y + 14, houseColour, MapColours::Slab);
                break;
            case StructureWall:
                FillCells(x, y, 1, 1, MapColours::Slab);
                OutlinedRect(x + 2, y + 2, x + 6, y + 6, houseColour, MapColours::Slab);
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
        const int x = OriginX(sPosition[i]);
        const int y = OriginY(sPosition[i]);
        OutlinedRect(x + 1, y + 1, x + CellPixels * StructureWidth[sType[i]],
                     y + CellPixels * StructureHeight[sType[i]], MapColours::StructureBorder,
                     houseColour);
    }
}

void MapRenderer::DrawUnits(const ScenarioModel& model, int house) {
    const Rgb houseColour = HouseColour[house];
    const auto& units = model.Units;
    const std::uint16_t* owner = units.Column(&UnitEntry::Owner);
    const std::uint16_t* position = units.Column(&UnitEntry::Position);
    for (int i = 0; i < units.Count(); ++i) {
        if (owner[i] != house)
            continue;
        const int x = OriginX(position[i]);
        const int y = OriginY(position[i]);
        OutlinedRect(x + 1, y + 1, x + 7, y + 7, MapColours::UnitBorder, houseColour);
    }
}

void MapRenderer::DrawFrames(const ScenarioModel& model) {
    const std::uint32_t grid = MapColours::Grid.Argb();
    for (int y = 0; y < std::min(height_, MapPixels); ++y) {
        std::uint32_t* row = Row(y);
        if (y % CellPixels == 0) {
            std::fill(row, row + std::min(width_, MapPixels), grid);
            continue;
        }
        for (int x = 0; x < std::min(width_, MapPixels); x += CellPixels)
            row[x] = grid;
    }
    if (model.Basic.MapScale == 0)
        OutlineOnly(7, 7, 442, 442, MapColours::ScaleFrame);
    else
        OutlineOnly(112, 112, 337, 337, MapColours::ScaleFrame);

    const int tx = CellColumn(model.Basic.TacticalPos);
    const int ty = CellRow(model.Basic.TacticalPos);
    OutlineOnly(CellPixels * tx, CellPixels * ty, CellPixels * tx + 106, CellPixels * ty + 71,
                MapColours::TacticalFrame);
}

}  // namespace zarnith
