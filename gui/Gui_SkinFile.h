#pragma once
// The skin file (".gui") and the nine-slice layout of one skin cell. A skin file is a u32 cell
// count followed by eight floats per cell, in pixels of the skin texture: the cell's lower-left
// corner and size, then the x offsets of the stretchable area's left and right edges and the y
// offsets of its bottom and top edges, all from the cell's lower-left corner.

#include <cstdint>
#include <vector>

#include "gui/Gui_Rectangle.h"

namespace Core {
class File;
}

namespace GUI {

struct SkinCell {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    float innerLeft = 0.0f, innerRight = 0.0f, innerBottom = 0.0f, innerTop = 0.0f;
};

// More cells than any skin needs; a count above it is a damaged file.
constexpr uint32_t kMaximumSkinCells = 4096;

// Reads the count and the cells. The count is bounded by what the stream still holds and by the
// maximum; on any failure the file is marked failed, `cells` is left as it was and false returned.
bool ReadSkinCells(Core::File& file, std::vector<SkinCell>& cells);
void WriteSkinCells(Core::File& file, const std::vector<SkinCell>& cells);
// The cells of one cell record (eight floats) without a count.
bool ReadSkinCell(Core::File& file, SkinCell& cell);
void WriteSkinCell(Core::File& file, const SkinCell& cell);

// Border widths of a cell in screen units (equal to its pixels).
struct SkinBorders {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};
SkinBorders BordersOf(const SkinCell& cell);

// The nine slices in order: top-left, top, top-right, left, centre, right, bottom-left, bottom,
// bottom-right.
enum SliceIndex { kTopLeft, kTop, kTopRight, kLeft, kCentre, kRight, kBottomLeft, kBottom, kBottomRight };
constexpr int kSliceCount = 9;

// Sizes (clamped to [0, image size]) and texture coordinates of the slices of `cell` for an image of
// width x height on a texture of textureWidth x textureHeight pixels.
void LayoutSlices(const SkinCell& cell, float textureWidth, float textureHeight, float width, float height,
                  TRectangle slices[kSliceCount]);
// Positions of the slices for an image whose lower-left corner is `position` (unclamped borders).
void PlaceSlices(const SkinBorders& borders, const Math::Vector2D& position, float width, float height,
                 TRectangle slices[kSliceCount]);

}  // namespace GUI
