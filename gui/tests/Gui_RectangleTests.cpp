/*
 * Checks the arithmetic of the GUI rectangles: edges and validity, intersection, cutting texture
 * coordinates along with the area, and the stream form. The textured tests rely on corners 0 to 3
 * running lower left, lower right, upper right, upper left, with coordinates from 0 to 1 by
 * default. Each test builds its own rectangles, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "core/Core_File.h"
#include "gui/Gui_Rectangle.h"

using GUI::NRectangle;
using GUI::TRectangle;

TEST(GuiRectangle, InsideIncludesAllFourEdges) {
    const NRectangle r(10, 20, 30, 40);
    EXPECT_TRUE(r.IsInside(10, 20));
    // Right is 10 + 30 = 40 and top is 20 + 40 = 60.
    EXPECT_TRUE(r.IsInside(40, 60));  // right and top edges
    EXPECT_FALSE(r.IsInside(40.01f, 30));
    EXPECT_FALSE(r.IsInside(20, 19.99f));
}

TEST(GuiRectangle, ValidNeedsOneUnitInBothDirections) {
    // A side of exactly 1 passes and 0.99 does not. The sides of 10 show that a long side cannot
    // make up for a short one.
    struct Case { float w, h; bool valid; } cases[] = {{0.5f, 10, false}, {1, 1, true}, {10, 0.99f, false}, {0, 0, false}, {-3, 5, false}};
    for (const Case& c : cases) EXPECT_EQ(NRectangle(0, 0, c.w, c.h).IsValid(), c.valid) << c.w << "x" << c.h;
}

TEST(GuiRectangle, IntersectWritesEvenWhenInvalid) {
    NRectangle out;
    // Right and top are both cut to 100, which leaves 100 - 50 = 50 by 100 - 25 = 75.
    EXPECT_TRUE(NRectangle::Intersect(out, NRectangle(0, 0, 100, 100), NRectangle(50, 25, 100, 100)));
    EXPECT_TRUE(out.SameArea(NRectangle(50, 25, 50, 75)));
    // Touching along an edge: width 0.
    EXPECT_FALSE(NRectangle::Intersect(out, NRectangle(0, 0, 10, 10), NRectangle(10, 0, 10, 10)));
    EXPECT_TRUE(out.SameArea(NRectangle(10, 0, 0, 10)));
    // Apart: negative width is kept.
    EXPECT_FALSE(NRectangle::Intersect(out, NRectangle(0, 0, 10, 10), NRectangle(30, 0, 10, 10)));
    // The larger left edge is 30 and the smaller right edge is 10, so the width is 10 - 30.
    EXPECT_EQ(out.GetWidth(), -20.0f);
}

TEST(GuiRectangle, ClipTexturedCutsCoordinatesInProportion) {
    TRectangle out;
    ASSERT_TRUE(TRectangle::ClipTextured(out, TRectangle(0, 0, 100, 100), NRectangle(25, 0, 50, 100)));
    EXPECT_TRUE(out.SameArea(NRectangle(25, 0, 50, 100)));
    // The cut edges lie at 25 and 75 of 100, so u becomes 0.25 and 0.75 while v keeps its full
    // range.
    EXPECT_FLOAT_EQ(out.GetTextureCoordinate(0).x, 0.25f);
    EXPECT_FLOAT_EQ(out.GetTextureCoordinate(3).x, 0.25f);
    EXPECT_FLOAT_EQ(out.GetTextureCoordinate(1).x, 0.75f);
    EXPECT_FLOAT_EQ(out.GetTextureCoordinate(2).x, 0.75f);
    EXPECT_EQ(out.GetTextureCoordinate(0).y, 0.0f);
    EXPECT_EQ(out.GetTextureCoordinate(1).y, 0.0f);
    EXPECT_EQ(out.GetTextureCoordinate(2).y, 1.0f);
    EXPECT_EQ(out.GetTextureCoordinate(3).y, 1.0f);
}

TEST(GuiRectangle, ClipTexturedOnSubRangeAndVertically) {
    // A quad sampling u 0.5..1, v 0.2..0.6, clipped at the top and on the right.
    TRectangle t(0, 0, 40, 80);
    t.SetTextureCoordinate(0, {0.5f, 0.2f});
    t.SetTextureCoordinate(1, {1.0f, 0.2f});
    t.SetTextureCoordinate(2, {1.0f, 0.6f});
    t.SetTextureCoordinate(3, {0.5f, 0.6f});
    TRectangle out;
    // The clip ends at x 20 of 40 and y 40 of 80. Half of each range is left: u ends at 0.5 + 0.5
    // / 2 = 0.75 and v at 0.2 + 0.4 / 2 = 0.4.
    ASSERT_TRUE(TRectangle::ClipTextured(out, t, NRectangle(-10, -10, 30, 50)));
    EXPECT_TRUE(out.SameArea(NRectangle(0, 0, 20, 40)));
    EXPECT_FLOAT_EQ(out.GetTextureCoordinate(0).x, 0.5f);
    EXPECT_FLOAT_EQ(out.GetTextureCoordinate(1).x, 0.75f);
    EXPECT_FLOAT_EQ(out.GetTextureCoordinate(2).y, 0.4f);
    EXPECT_FLOAT_EQ(out.GetTextureCoordinate(0).y, 0.2f);
}

TEST(GuiRectangle, ClipTexturedLeavesOutputOnEmptyResult) {
    TRectangle out(1, 2, 3, 4);
    // A marker value no clip of a default quad could give, so a write before the emptiness check
    // would show.
    out.SetTextureCoordinate(2, {9, 9});
    EXPECT_FALSE(TRectangle::ClipTextured(out, TRectangle(0, 0, 10, 10), NRectangle(10, 0, 10, 10)));
    EXPECT_TRUE(out.SameArea(NRectangle(1, 2, 3, 4)));
    EXPECT_EQ(out.GetTextureCoordinate(2).x, 9.0f);
}

TEST(GuiRectangle, StreamFormsRoundTripAndFailWithoutChange) {
    Core::MemoryFile file;
    TRectangle t(1, 2, 3, 4);
    t.SetTextureCoordinate(1, {0.5f, 0.25f});
    file << NRectangle(5, 6, 7, 8) << t;
    // Four floats make 16 bytes; the textured form adds four corners of two floats, 16 + 32 = 48.
    EXPECT_EQ(file.GetSize(), 16 + 48);
    Core::MemoryFile in(file.GetData(), file.GetSize());
    NRectangle n;
    TRectangle back;
    in >> n >> back;
    EXPECT_TRUE(n.SameArea(NRectangle(5, 6, 7, 8)));
    EXPECT_TRUE(back.SameArea(t));
    EXPECT_EQ(back.GetTextureCoordinate(1).y, 0.25f);

    // The first 16 bytes satisfy a; the 4 left are too few for b, which must keep its old area.
    Core::MemoryFile shortFile(file.GetData(), 20);
    NRectangle a(9, 9, 9, 9);
    TRectangle b(7, 7, 7, 7);
    shortFile >> a >> b;
    EXPECT_TRUE(shortFile.Failed());
    EXPECT_TRUE(b.SameArea(NRectangle(7, 7, 7, 7)));
}
