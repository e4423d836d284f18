#include "MapRenderer.h"

#include <algorithm>

namespace zarnith {

namespace {

constexpr bool KnownHouse(int house) {
    return house >= 0 && house < HouseCount;
}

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

}  // namespace

QImage MakeMapImage() {
    QImage image(MapPixels, MapPixels, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

MapRenderer::MapRenderer(QImage& image)
    : image_(image),
      bits_(reinterpret_cast<std::uint32_t*>(image.bits())),
      stride_(static_cast<int>(image.bytesPerLine() / 4)) {}

void MapRenderer::FillRect(int left, int top, int right, int bottom, std::uint32_t argb) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image_.width());
    bottom = std::min(bottom, image_.height());
    if (left >= right || top >= bottom)
        return;
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = bits_ + static_cast<std::ptrdiff_t>(y) * stride_;
        std::fill(row + left, row + right, argb);
    }
}

void MapRenderer::OutlinedRect(int left, int top, int right, int bottom, Rgb pen,
                               bool outlineOnly) {
    if (right - left < 1 || bottom - top < 1)
        return;
    const std::uint32_t penArgb = pen.Argb();
    if (!outlineOnly)
        FillRect(left + 1, top + 1, right - 1, bottom - 1, fill_.Argb());
    FillRect(left, top, right, top + 1, penArgb);
    FillRect(left, bottom - 1, right, bottom, penArgb);
    FillRect(left, top, left + 1, bottom, penArgb);
    FillRect(right - 1, top, right, bottom, penArgb);
}

void MapRenderer::FillCells(int x, int y, int width, int height, Rgb colour) {
    fill_ = colour;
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

void MapRenderer::RedrawMap(const ScenarioModel& model, const MapLayers& layers) {
    if (layers.Terrain) {
        for (int row = 0; row < MapRows; ++row)
            for (int column = 0; column < MapColumns; ++column)
                TerrainCell(model, layers, column, row);
    } else {
        FillRect(0, 0, MapPixels, MapPixels, MapColours::NoTerrain.Argb());
    }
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

void MapRenderer::DrawStructures(const ScenarioModel& model, int house) {
    if (!KnownHouse(house))
        return;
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
                FillCells(x, y, 1, 1, MapColours::Slab);
                OutlinedRect(x + 1, y + 1, x + 7, y + 7, houseColour);
                break;
            case StructureConcrete4:
                FillCells(x, y, 2, 2, MapColours::Slab);
                OutlinedRect(x + 1, y + 1, x + 14, y + 14, houseColour);
                break;
            case StructureWall:
                FillCells(x, y, 1, 1, MapColours::Slab);
                OutlinedRect(x + 2, y + 2, x + 6, y + 6, houseColour);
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
        const int w = StructureWidth[sType[i]];
        const int t = StructureHeight[sType[i]];
        const int x = OriginX(sPosition[i]);
        const int y = OriginY(sPosition[i]);
        FillCells(x, y, w, t, houseColour);
        OutlinedRect(x + 1, y + 1, x + CellPixels * w, y + CellPixels * t,
                     MapColours::StructureBorder);
    }
}

void MapRenderer::DrawUnits(const ScenarioModel& model, int house) {
    if (!KnownHouse(house))
        return;
    const Rgb houseColour = HouseColour[house];
    const auto& units = model.Units;
    const std::uint16_t* owner = units.Column(&UnitEntry::Owner);
    const std::uint16_t* position = units.Column(&UnitEntry::Position);
    for (int i = 0; i < units.Count(); ++i) {
        if (owner[i] != house)
            continue;
        const int x = OriginX(position[i]);
        const int y = OriginY(position[i]);
        FillCells(x, y, 1, 1, houseColour);
        OutlinedRect(x + 1, y + 1, x + 7, y + 7, MapColours::UnitBorder);
    }
}

void MapRenderer::DrawFrames(const ScenarioModel& model) {
    const std::uint32_t grid = MapColours::Grid.Argb();
    for (int i = 0; i <= MapColumns; ++i) {
        FillRect(CellPixels * i, 0, CellPixels * i + 1, MapPixels, grid);
        FillRect(0, CellPixels * i, MapPixels, CellPixels * i + 1, grid);
    }
    if (model.Basic.MapScale == 0)
        OutlinedRect(7, 7, 442, 442, MapColours::ScaleFrame, true);
    else
        OutlinedRect(112, 112, 337, 337, MapColours::ScaleFrame, true);

    const int tx = CellColumn(model.Basic.TacticalPos);
    const int ty = CellRow(model.Basic.TacticalPos);
    OutlinedRect(CellPixels * tx, CellPixels * ty, CellPixels * tx + 106, CellPixels * ty + 71,
                 MapColours::TacticalFrame, true);
}

}  // namespace zarnith
