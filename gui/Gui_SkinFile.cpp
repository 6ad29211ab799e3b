/*
 * Moves skin cells between a binary stream and memory, then turns a cell into nine rectangles that
 * draw an image of any size. Reading and writing share one order of eight floats. For drawing,
 * LayoutSlices sets sizes and texture coordinates and PlaceSlices sets positions; both take their
 * borders from BordersOf and index the slices as row * 3 + column, so they must keep the same row
 * and column order.
 */
#include "gui/Gui_SkinFile.h"

#include <algorithm>

#include "core/Core_File.h"

namespace GUI {

bool ReadSkinCell(Core::File& file, SkinCell& cell) {
    float v[8];
    if (!file.Read(v, sizeof v)) return false;
    // The floats fill the members in declaration order, so the order of SkinCell's fields is part
    // of the file format and must match WriteSkinCell.
    cell = SkinCell{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    return true;
}

void WriteSkinCell(Core::File& file, const SkinCell& cell) {
    const float v[8] = {cell.x, cell.y, cell.w, cell.h, cell.innerLeft, cell.innerRight, cell.innerBottom, cell.innerTop};
    file.Write(v, sizeof v);
}

bool ReadSkinCells(Core::File& file, std::vector<SkinCell>& cells) {
    uint32_t count = 0;
    if (!file.ReadValue(count)) return false;
    constexpr int64_t kCellBytes = 8 * sizeof(float);
    // Checked before the vector is allocated, so a damaged count cannot demand a huge buffer. The
    // product is taken in 64 bits and cannot wrap: 3 cells need 96 bytes left in the stream.
    if (count > kMaximumSkinCells || static_cast<int64_t>(count) * kCellBytes > file.Remaining()) {
        file.SetFailed();
        return false;
    }
    std::vector<SkinCell> read(count);
    for (SkinCell& cell : read)
        if (!ReadSkinCell(file, cell)) return false;
    cells = std::move(read);
    return true;
}

void WriteSkinCells(Core::File& file, const std::vector<SkinCell>& cells) {
    file.WriteValue(static_cast<uint32_t>(cells.size()));
    for (const SkinCell& cell : cells) WriteSkinCell(file, cell);
}

SkinBorders BordersOf(const SkinCell& cell) {
    // With w 64, h 48 and inner edges left 8, right 56, bottom 10, top 40, the borders are left 8,
    // right 8, top 8, bottom 10.
    return SkinBorders{cell.innerLeft, cell.w - cell.innerRight, cell.h - cell.innerTop, cell.innerBottom};
}

static float Clamp(float value, float limit) { return std::max(0.0f, std::min(value, limit)); }

void LayoutSlices(const SkinCell& cell, float textureWidth, float textureHeight, float width, float height,
                  TRectangle slices[kSliceCount]) {
    const SkinBorders b = BordersOf(cell);
    // Borders keep their pixel size and the middle takes the rest: borders of 8 and 8 in a width
    // of 100 give 8, 84, 8. In a width of 10 the middle would be -6 and becomes 0.
    const float columnWidths[3] = {Clamp(b.left, width), Clamp(width - b.left - b.right, width), Clamp(b.right, width)};
    const float rowHeights[3] = {Clamp(b.top, height), Clamp(height - b.top - b.bottom, height), Clamp(b.bottom, height)};
    // A texture that reports no size would turn every coordinate into infinities.
    const float tw = textureWidth > 0.0f ? textureWidth : 1.0f;
    const float th = textureHeight > 0.0f ? textureHeight : 1.0f;
    const float u[4] = {cell.x / tw, (cell.x + cell.innerLeft) / tw, (cell.x + cell.innerRight) / tw, (cell.x + cell.w) / tw};
    // Rows run top, middle, bottom; v grows upwards.
    const float vLow[3] = {(cell.y + cell.innerTop) / th, (cell.y + cell.innerBottom) / th, cell.y / th};
    const float vHigh[3] = {(cell.y + cell.h) / th, (cell.y + cell.innerTop) / th, (cell.y + cell.innerBottom) / th};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            TRectangle& s = slices[row * 3 + column];
            s.SetWidth(columnWidths[column]);
            s.SetHeight(rowHeights[row]);
            // Corners run from lower left to lower right, upper right and upper left.
            s.SetTextureCoordinate(0, Math::Vector2D(u[column], vLow[row]));
            s.SetTextureCoordinate(1, Math::Vector2D(u[column + 1], vLow[row]));
            s.SetTextureCoordinate(2, Math::Vector2D(u[column + 1], vHigh[row]));
            s.SetTextureCoordinate(3, Math::Vector2D(u[column], vHigh[row]));
        }
    }
}

void PlaceSlices(const SkinBorders& b, const Math::Vector2D& p, float width, float height,
                 TRectangle slices[kSliceCount]) {
    const float xs[3] = {p.x, p.x + b.left, p.x + width - b.right};
    const float ys[3] = {p.y + height - b.top, p.y + b.bottom, p.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) slices[row * 3 + column].SetPosition(Math::Point2D(xs[column], ys[row]));
}

}  // namespace GUI
