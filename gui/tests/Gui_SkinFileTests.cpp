/*
 * Checks how a skin cell is cut into nine slices and how a list of cells is written and read back.
 * LayoutSlices gives the slices their sizes and texture coordinates, and PlaceSlices then
 * positions them, so the tests of sizes or coordinates alone skip the second call. The file tests
 * write to one memory file and read its bytes through another.
 */
#include <gtest/gtest.h>

#include "core/Core_File.h"
#include "gui/Gui_SkinFile.h"

using namespace GUI;

namespace {

// Inner edges at 8 and 24 in a 32 x 32 cell leave a border of 8 on each side.
const SkinCell kCell{0, 0, 32, 32, 8, 24, 8, 24};

struct SliceCase {
    int slice;
    float left, bottom, width, height;
};

}  // namespace

TEST(GuiSkinFile, NineSliceAt100By50) {
    TRectangle slices[kSliceCount];
    LayoutSlices(kCell, 32, 32, 100, 50, slices);
    PlaceSlices(BordersOf(kCell), {0, 0}, 100, 50, slices);
    // Bottoms are measured upwards: the top row starts at 50 - 8 = 42. The borders keep their 8,
    // and the middle takes the rest, 100 - 16 = 84 by 50 - 16 = 34.
    const SliceCase cases[] = {
        {kTopLeft, 0, 42, 8, 8},   {kTop, 8, 42, 84, 8},    {kTopRight, 92, 42, 8, 8},
        {kLeft, 0, 8, 8, 34},      {kCentre, 8, 8, 84, 34}, {kRight, 92, 8, 8, 34},
        {kBottomLeft, 0, 0, 8, 8}, {kBottom, 8, 0, 84, 8},  {kBottomRight, 92, 0, 8, 8},
    };
    for (const SliceCase& c : cases)
        EXPECT_TRUE(slices[c.slice].SameArea(NRectangle(c.left, c.bottom, c.width, c.height)))
            << "slice " << c.slice << " is " << slices[c.slice].GetLeft() << "," << slices[c.slice].GetBottom() << " "
            << slices[c.slice].GetWidth() << "x" << slices[c.slice].GetHeight();
}

TEST(GuiSkinFile, ShrunkenImageClampsMiddleSlicesToZero) {
    TRectangle slices[kSliceCount];
    LayoutSlices(kCell, 32, 32, 10, 10, slices);
    EXPECT_EQ(slices[kTopLeft].GetWidth(), 8.0f);
    EXPECT_EQ(slices[kTopLeft].GetHeight(), 8.0f);
    // Two borders of 8 exceed the size of 10; the remainder, -6, becomes 0 rather than a negative
    // width.
    EXPECT_EQ(slices[kTop].GetWidth(), 0.0f);
    EXPECT_EQ(slices[kLeft].GetHeight(), 0.0f);
    EXPECT_FALSE(slices[kCentre].IsValid());
    // Borders above the size are clamped to it.
    LayoutSlices(kCell, 32, 32, 5, 5, slices);
    EXPECT_EQ(slices[kBottomRight].GetWidth(), 5.0f);
}

TEST(GuiSkinFile, TopSliceSamplesBetweenInnerEdges) {
    // A cell at (64, 32) in a 128 x 64 texture.
    const SkinCell cell{64, 32, 32, 32, 8, 24, 8, 24};
    TRectangle slices[kSliceCount];
    LayoutSlices(cell, 128, 64, 100, 50, slices);
    const TRectangle& top = slices[kTop];
    // Inner edges count from the cell's corner: (64 + 8) / 128 on the left, (64 + 24) / 128 on the
    // right, and (32 + 24) / 64 at the slice's lower edge.
    EXPECT_FLOAT_EQ(top.GetTextureCoordinate(0).x, 72.0f / 128);
    EXPECT_FLOAT_EQ(top.GetTextureCoordinate(1).x, 88.0f / 128);
    EXPECT_FLOAT_EQ(top.GetTextureCoordinate(0).y, 56.0f / 64);
    EXPECT_FLOAT_EQ(top.GetTextureCoordinate(3).y, 1.0f);
    const TRectangle& bottomLeft = slices[kBottomLeft];
    EXPECT_FLOAT_EQ(bottomLeft.GetTextureCoordinate(0).x, 0.5f);
    EXPECT_FLOAT_EQ(bottomLeft.GetTextureCoordinate(2).y, 40.0f / 64);
}

TEST(GuiSkinFile, ReadsCellsAndRoundTrips) {
    Core::MemoryFile out;
    std::vector<SkinCell> cells = {kCell, SkinCell{1, 2, 3, 4, 5, 6, 7, 8}};
    WriteSkinCells(out, cells);
    // A 4-byte count, then 32 bytes for each cell.
    EXPECT_EQ(out.GetSize(), 4 + 2 * 32);
    Core::MemoryFile in(out.GetData(), out.GetSize());
    std::vector<SkinCell> read;
    ASSERT_TRUE(ReadSkinCells(in, read));
    ASSERT_EQ(read.size(), 2u);
    // The last field of the last cell comes out right only if everything before it was read at its
    // proper width.
    EXPECT_EQ(read[1].innerTop, 8.0f);
    EXPECT_EQ(read[0].w, 32.0f);
}

TEST(GuiSkinFile, CountBeyondTheFileFailsWithoutChange) {
    // A count one more than the cells present, one whose size in bytes overflows 32 bits, and one
    // just past the limit.
    struct Case { uint32_t count; int cellsPresent; } cases[] = {{3, 2}, {0xFFFFFFFFu, 1}, {kMaximumSkinCells + 1, 0}};
    for (const Case& c : cases) {
        Core::MemoryFile out;
        out.WriteValue(c.count);
        for (int i = 0; i < c.cellsPresent; ++i) WriteSkinCell(out, kCell);
        Core::MemoryFile in(out.GetData(), out.GetSize());
        // Starts with one cell, so that a failed read which cleared or resized the list would
        // show.
        std::vector<SkinCell> cells(1);
        EXPECT_FALSE(ReadSkinCells(in, cells)) << c.count;
        EXPECT_TRUE(in.Failed());
        EXPECT_EQ(cells.size(), 1u);
    }
    Core::MemoryFile empty;
    std::vector<SkinCell> cells;
    EXPECT_FALSE(ReadSkinCells(empty, cells));
    // The most cells a skin may have, each there.
    Core::MemoryFile most;
    most.WriteValue(kMaximumSkinCells);
    for (uint32_t i = 0; i < kMaximumSkinCells; ++i) WriteSkinCell(most, kCell);
    Core::MemoryFile in(most.GetData(), most.GetSize());
    EXPECT_TRUE(ReadSkinCells(in, cells));
    EXPECT_EQ(cells.size(), kMaximumSkinCells);
}
