#pragma once

// Paints the scenario into the 449 x 449 map image: terrain, spice fields,
// blooms, each house's structures and units, the cursor cell, the grid and
// the two frames. Pixels are written straight into the image's memory; no
// QPainter is involved, so a full redraw stays far below a frame's time.

#include <QImage>
#include <vector>

#include "editing/Footprint.h"
#include "mapview/MapGeometry.h"
#include "model/ScenarioModel.h"
#include "model/Vocabulary.h"

namespace zarnith {

// The map-scale frame, in map pixels (left, top, right and bottom, the last
// two past the frame): the whole map for "Large", the middle 32 x 32 cells
// for "Small". The tactical-view frame starts on the grid lines of
// TacticalPos and spans the cells the game shows at once.
struct PixelFrame {
    int Left, Top, Right, Bottom;
};
inline constexpr PixelFrame LargeScaleFrame{7, 7, 442, 442};
inline constexpr PixelFrame SmallScaleFrame{112, 112, 337, 337};
inline constexpr int TacticalFrameWidth = 106;
inline constexpr int TacticalFrameHeight = 71;

// The three whole-map layer switches of the "Layers" group; the per-house
// switches live in the model.
struct MapLayers {
    bool Terrain = true;
    bool PlacedSpice = true;
    bool Blooms = true;
};

namespace MapColours {
inline constexpr Rgb Grid{0, 0, 0};
inline constexpr Rgb NoTerrain{207, 136, 48};
inline constexpr Rgb SpiceField{255, 127, 0};
inline constexpr Rgb Bloom{192, 192, 0};
inline constexpr Rgb Slab{215, 215, 215};
inline constexpr Rgb UnitBorder{215, 215, 0};
inline constexpr Rgb StructureBorder{255, 255, 255};
inline constexpr Rgb Cursor{255, 255, 255};
inline constexpr Rgb ScaleFrame{255, 255, 0};
inline constexpr Rgb TacticalFrame{255, 255, 255};
inline constexpr Rgb PreviewPlacing{255, 255, 0};
inline constexpr Rgb PreviewPosition{255, 255, 255};
// Terrain bytes outside 0 to 3 never come from our generator; should one
// appear, it is drawn in a colour no real terrain has.
inline constexpr Rgb UnknownTerrain{0, 255, 255};
}  // namespace MapColours

// A fresh image of the map's size in the renderer's pixel format.
QImage MakeMapImage();

// Writes into the image it is given; it holds the image's pixel memory only
// for its own lifetime, so make one per drawing step rather than keeping it.
//
// Every object is drawn opaque over whole cell interiors, and the grid and
// frames, drawn last, own every grid-line pixel. So the picture is decided per
// cell by the last object that touches it: the renderer first works out that
// last "tile" of each cell and then paints each cell once, which keeps a map
// with every list full within a frame's time.
class MapRenderer {
public:
    // An image of another size or pixel format is replaced by a fresh map image.
    explicit MapRenderer(QImage& image);

    // Fills the interiors of a block of cells starting at the cell under the
    // pixel (x, y). Only the starting pixel is tested; the image edge cuts the rest.
    void FillCells(int x, int y, int width, int height, Rgb colour);

    void RedrawMap(const ScenarioModel& model, const MapLayers& layers);
    // Draws a block of cells from the terrain again, then all objects and frames.
    void RedrawCells(const ScenarioModel& model, const MapLayers& layers, int x, int y, int width,
                     int height);
    void DrawFrames(const ScenarioModel& model);

private:
    enum class TileKind : std::uint8_t { Terrain, Solid, Framed, Wall };
    // What the last object drawn over a cell left in its 6 x 6 interior.
    struct Tile {
        std::uint32_t Fill = 0;
        std::uint32_t Pen = 0;
        TileKind Kind = TileKind::Terrain;
        std::uint8_t Edges = 0;  // which sides of a framed tile carry the pen
    };

    void Redraw(const ScenarioModel& model, const MapLayers& layers, int c0, int r0, int width,
                int height, bool wholeMap);
    void CollectObjects(const ScenarioModel& model, const MapLayers& layers);
    void CollectStructures(const ScenarioModel& model, int house);
    void CollectUnits(const ScenarioModel& model, int house);
    void SolidBlock(int position, int width, int height, Rgb colour);
    void FramedBlock(int position, int width, int height, Rgb pen, Rgb fill);
    void PaintTile(int column, int row, const Tile& tile, std::uint32_t terrain);
    void FillRect(int left, int top, int right, int bottom, std::uint32_t argb);
    void OutlineOnly(int left, int top, int right, int bottom, Rgb pen);
    std::uint32_t* Row(int y) { return bits_ + static_cast<std::ptrdiff_t>(y) * stride_; }

    std::uint32_t* bits_;
    int stride_;  // in pixels
    std::vector<Tile> tiles_;
};

}  // namespace zarnith
