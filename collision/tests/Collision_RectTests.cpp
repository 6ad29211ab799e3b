/*
 * Checks the geometry and stored form of LudRect, and how collision ids pack and classify.
 * Rectangles are written top, left, right, bottom with y pointing up, so top is at least bottom.
 * The overlap and id tests run case tables through one loop, where SCOPED_TRACE names the case
 * that failed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "collision/Collision_Ids.h"
#include "collision/Collision_Rect.h"
#include "core/Core_File.h"

namespace Collision2D {
namespace {

struct OverlapCase {
    const char* name;
    LudRect a;
    LudRect b;
    bool overlap;
    bool intersection;
};

// Touching edges count as overlap, but an intersection needs at least one whole unit: a left edge
// of 9.5 against a right edge of 10 leaves 0.5 and gives false, while 9.0 leaves 1 and gives true.
TEST(LudRectTest, OverlapAndIntersectionFollowClosedIntervalsAndWholeUnits) {
    const OverlapCase cases[] = {
        {"shared edge", {10, 0, 10, 0}, {10, 10, 20, 0}, true, false},
        {"shared corner", {10, 0, 10, 0}, {20, 10, 20, 10}, true, false},
        {"half a unit in x", {10, 0, 10, 0}, {10, 9.5f, 20, 0}, true, false},
        {"one unit in x", {10, 0, 10, 0}, {10, 9.0f, 20, 0}, true, true},
        {"apart", {10, 0, 10, 0}, {10, 10.5f, 20, 0}, false, false},
        {"inside", {100, 0, 100, 0}, {60, 40, 60, 40}, true, true},
        {"contains", {60, 40, 60, 40}, {100, 0, 100, 0}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RectanglesOverlap(c.a, c.b), c.overlap);
        EXPECT_EQ(RectanglesOverlap(c.b, c.a), c.overlap);
        LudRect out(-1, -1, -1, -1);
        EXPECT_EQ(RectangleIntersection(c.a, c.b, out), c.intersection);
        // Always written, even when the result is false.
        EXPECT_NE(out.top, -1.0f);
    }
}

TEST(LudRectTest, IntersectionAndUnionValues) {
    const LudRect a(10, 0, 10, 0), b(15, 5, 20, 5);
    LudRect out;
    ASSERT_TRUE(RectangleIntersection(a, b, out));
    // The lower top and right win, and the higher left and bottom: min(10, 15) = 10, max(0, 5) =
    // 5, min(10, 20) = 10, max(0, 5) = 5.
    EXPECT_EQ(out, LudRect(10, 5, 10, 5));
    RectangleUnion(a, b, out);
    EXPECT_EQ(out, LudRect(15, 0, 20, 0));
    RectangleUnion(a, a, out);
    EXPECT_EQ(out, a);
}

TEST(LudRectTest, FlipVariantsMirrorAndStayWellFormed) {
    const LudRect r(10, -4, 6, -2);
    EXPECT_EQ(r.Flipped(NoFlip), r);
    // Negating an axis also swaps its two edges: top becomes 2 from bottom -2, and left becomes -6
    // from right 6. Without the swap, top would fall below bottom.
    EXPECT_EQ(r.Flipped(HVFlip), LudRect(2, -6, 4, -10));
    EXPECT_EQ(r.Flipped(HFlip), LudRect(10, -6, 4, -2));
    EXPECT_EQ(r.Flipped(VFlip), LudRect(2, -4, 6, -10));
    for (int v = 0; v < FlipVariantCount; ++v) {
        const LudRect f = r.Flipped(static_cast<FlipVariant>(v));
        EXPECT_GE(f.top, f.bottom);
        EXPECT_GE(f.right, f.left);
    }
    EXPECT_EQ(VariantOf(true, true), HVFlip);
    EXPECT_EQ(VariantOf(true, false), HFlip);
    EXPECT_EQ(VariantOf(false, true), VFlip);
    EXPECT_EQ(VariantOf(false, false), NoFlip);
}

TEST(LudRectTest, StoredFormIsSixteenBytesTopLeftRightBottom) {
    const LudRect r(1.5f, -2.25f, 3.0f, -7.0f);
    Core::MemoryFile file;
    r.Save(file);
    ASSERT_EQ(file.GetSize(), 16);
    float first;
    std::memcpy(&first, file.GetData(), 4);
    EXPECT_EQ(first, 1.5f);
    Core::MemoryFile in(file.GetData(), file.GetSize());
    LudRect back(0, 0, 0, 0);
    back.Load(in);
    EXPECT_EQ(back, r);
}

TEST(CollisionIdTest, PackingAndWhatAnIndexNames) {
    // The layer fills the top byte, z the next and the index the low 16 bits: 2 * 16777216 + 3 *
    // 65536 + 9536 = 33760576.
    EXPECT_EQ(PackCollisionId(9536, 2, 3), 33760576u);
    uint32_t index;
    uint8_t layer, z;
    UnpackCollisionId(33760576u, index, layer, z);
    EXPECT_EQ(index, 9536u);
    EXPECT_EQ(layer, 2);
    EXPECT_EQ(z, 3);
    UnpackCollisionId(0, index, layer, z);
    EXPECT_EQ(index + layer + z, 0u);

    struct Case {
        uint32_t index;
        int kind;
        int slot;
    };
    // Slots count from a base per kind, and slot 0 names nothing: 535 is none, 536 is circle slot
    // 1, and 9536 - 9535 gives dynamic slot 1.
    const Case cases[] = {
        {0, KindNone, 0},          {534, KindNone, 0},      {535, KindNone, 0},
        {536, KindStaticCircle, 1}, {3534, KindStaticCircle, 2999}, {3535, KindNone, 0},
        {3540, KindStaticLineSegment, 5}, {6535, KindNone, 0}, {8534, KindNone, 0},
        {8535, KindNone, 0},      {8536, KindTileMap, 1},  {9535, KindNone, 0},
        {9536, KindDynamicObject, 1}, {65535, KindDynamicObject, 56000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const IdTarget t = ClassifyIndex(c.index);
        EXPECT_EQ(t.kind, c.kind);
        if (c.kind != KindNone) {
            EXPECT_EQ(t.slot, c.slot);
        }
    }
}

}  // namespace
}  // namespace Collision2D
