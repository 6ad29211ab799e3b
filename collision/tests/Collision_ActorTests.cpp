/*
 * Builds collision frames by hand and checks the mirrored variants kept for each shape, then
 * checks how a whole actor is indexed, saved and loaded. The storage tests share one actor from
 * MakeActor: it is saved to a memory file, and its bytes are either loaded into a second actor and
 * compared shape by shape, or altered in one place and loaded into an actor that already has
 * contents. The expected sizes and byte offsets follow from the shapes MakeActor adds, so a change
 * there must be carried into them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "collision/Collision_Actor.h"
#include "collision/tests/Collision_TestForms.h"
#include "collision/tests/Collision_TestObjects.h"
#include "core/Core_File.h"

namespace Collision2D {
namespace {

using Math::Point2D;

// The ends are compared in order, so a segment with the right points but its ends exchanged fails.
// A failure is reported at these lines, not at the caller's.
void ExpectSegment(const Math::LineSegment2D& s, Point2D a, Point2D b) {
    EXPECT_EQ(s.a, a);
    EXPECT_EQ(s.b, b);
}

// Mirroring negates x for HFlip and y for VFlip and then exchanges the ends: (1, 2) to (3, 4)
// becomes (-1, 2) to (-3, 4) and is kept as (-3, 4) to (-1, 2). HVFlip negates both and also ends
// up exchanged, not exchanged twice.
TEST(CollisionFrameTest, FlippedSegmentsSwapTheirEnds) {
    CollisionFrame frame;
    EXPECT_EQ(frame.AddLineSegment(Point2D(1, 2), Point2D(3, 4), 7, true), 0);
    const auto& e = *frame.GetLineSegments()[0];
    ExpectSegment(e.variants[NoFlip], Point2D(1, 2), Point2D(3, 4));
    ExpectSegment(e.variants[HFlip], Point2D(-3, 4), Point2D(-1, 2));
    ExpectSegment(e.variants[VFlip], Point2D(3, -4), Point2D(1, -2));
    ExpectSegment(e.variants[HVFlip], Point2D(-3, -4), Point2D(-1, -2));
    EXPECT_EQ(e.GetUserId(), 7u);
}

// None of these shapes is symmetric about an axis, so a variant mirrored in spite of the false
// flag would show.
TEST(CollisionFrameTest, WithoutFlipsAllVariantsAreEqual) {
    CollisionFrame frame;
    frame.SetBoundingRectangle(LudRect(30, -5, 15, 0), false);
    frame.AddLineSegment(Point2D(1, 2), Point2D(3, 4), 1, false);
    frame.AddCircle(Point2D(5, 6), 2.0f, 2, false);
    frame.AddHotSpot(Point2D(-1, 8), false);
    for (int v = 0; v < FlipVariantCount; ++v) {
        EXPECT_EQ(frame.GetBoundingRectangle(static_cast<FlipVariant>(v)), LudRect(30, -5, 15, 0));
        ExpectSegment(frame.GetLineSegments()[0]->variants[v], Point2D(1, 2), Point2D(3, 4));
        EXPECT_EQ(frame.GetCircles()[0]->variants[v].centre, Point2D(5, 6));
        EXPECT_EQ(frame.GetHotSpots()[0]->variants[v], Point2D(-1, 8));
    }
}

TEST(CollisionFrameTest, FlippedRectanglesCirclesAndHotSpots) {
    CollisionFrame frame;
    // Symmetric about both axes, so negating and exchanging opposite sides gives the same
    // rectangle back.
    frame.SetBoundingRectangle(LudRect(20, -20, 20, -20), true);
    for (int v = 0; v < FlipVariantCount; ++v) {
        EXPECT_EQ(frame.GetBoundingRectangle(static_cast<FlipVariant>(v)), LudRect(20, -20, 20, -20));
    }
    // The sides are top, left, right, bottom. HFlip turns left -5 and right 15 into left -15 and
    // right 5; VFlip turns top 30 and bottom 0 into top 0 and bottom -30. Each side takes the
    // negated opposite one, which keeps left below right and bottom below top.
    frame.SetBoundingRectangle(LudRect(30, -5, 15, 0), true);
    EXPECT_EQ(frame.GetBoundingRectangle(HFlip), LudRect(30, -15, 5, 0));
    EXPECT_EQ(frame.GetBoundingRectangle(VFlip), LudRect(0, -5, 15, -30));
    frame.AddCircle(Point2D(2, 3), 1.5f, 4, true);
    frame.AddHotSpot(Point2D(2, 3), true);
    // Indexed by the variant's numeric value, so the table also fixes the order of the enum: 1
    // negates both coordinates, 2 only x, 3 only y.
    const Point2D expected[] = {Point2D(2, 3), Point2D(-2, -3), Point2D(-2, 3), Point2D(2, -3)};
    for (int v = 0; v < FlipVariantCount; ++v) {
        EXPECT_EQ(frame.GetCircles()[0]->variants[v].centre, expected[v]);
        EXPECT_EQ(frame.GetCircles()[0]->variants[v].radius, 1.5f);
        EXPECT_EQ(frame.GetHotSpots()[0]->variants[v], expected[v]);
    }
}

// Two animations: (frame with 2 segments and a circle), (frame with a hot spot, empty frame).
CollisionActor* MakeActor() {
    // The caller releases the result in two steps: DeleteAnimationsAndFrames, then delete.
    auto* actor = new CollisionActor();
    auto* walk = new CollisionAnimation();
    auto* f0 = new CollisionFrame();
    f0->SetBoundingRectangle(LudRect(20, -20, 20, -20), true);
    f0->AddLineSegment(Point2D(-20, -20), Point2D(20, -20), 11, true);
    f0->AddLineSegment(Point2D(20, -20), Point2D(20, 20), 12, true);
    f0->AddCircle(Point2D(0, 5), 3.0f, 13, true);
    walk->AddCollisionFrame(f0);
    auto* jump = new CollisionAnimation();
    auto* f1 = new CollisionFrame();
    f1->SetBoundingRectangle(LudRect(10, -5, 5, -10), true);
    f1->AddHotSpot(Point2D(1, 1), true);
    jump->AddCollisionFrame(f1);
    // A frame without shapes still takes room in the stored form: 64 bytes of rectangles and three
    // zero counts, 76 in all.
    jump->AddCollisionFrame(new CollisionFrame());
    actor->AddCollisionAnimation(walk);
    actor->AddCollisionAnimation(jump);
    return actor;
}

void ExpectSameActor(const CollisionActor& a, const CollisionActor& b) {
    // The counts are asserted because they bound the indexing below. A failed ASSERT leaves only
    // this helper, so the calling test still goes on to release its actors.
    ASSERT_EQ(a.GetAnimationCount(), b.GetAnimationCount());
    for (int i = 0; i < a.GetAnimationCount(); ++i) {
        ASSERT_EQ(a.GetAnimation(i)->GetFrameCount(), b.GetAnimation(i)->GetFrameCount());
        for (int f = 0; f < a.GetAnimation(i)->GetFrameCount(); ++f) {
            const CollisionFrame& fa = *a.GetFrame(i, f);
            const CollisionFrame& fb = *b.GetFrame(i, f);
            for (int v = 0; v < FlipVariantCount; ++v) {
                EXPECT_EQ(fa.GetBoundingRectangle(static_cast<FlipVariant>(v)),
                          fb.GetBoundingRectangle(static_cast<FlipVariant>(v)));
            }
            ASSERT_EQ(fa.GetLineSegmentCount(), fb.GetLineSegmentCount());
            ASSERT_EQ(fa.GetCircleCount(), fb.GetCircleCount());
            ASSERT_EQ(fa.GetHotSpotCount(), fb.GetHotSpotCount());
            for (int s = 0; s < fa.GetLineSegmentCount(); ++s) {
                EXPECT_EQ(fa.GetLineSegments()[s]->userId, fb.GetLineSegments()[s]->userId);
                for (int v = 0; v < FlipVariantCount; ++v) {
                    EXPECT_EQ(fa.GetLineSegments()[s]->variants[v].a, fb.GetLineSegments()[s]->variants[v].a);
                    EXPECT_EQ(fa.GetLineSegments()[s]->variants[v].b, fb.GetLineSegments()[s]->variants[v].b);
                }
            }
            for (int c = 0; c < fa.GetCircleCount(); ++c) {
                EXPECT_EQ(fa.GetCircles()[c]->userId, fb.GetCircles()[c]->userId);
                EXPECT_EQ(fa.GetCircles()[c]->variants[HVFlip].centre, fb.GetCircles()[c]->variants[HVFlip].centre);
            }
            for (int h = 0; h < fa.GetHotSpotCount(); ++h) {
                EXPECT_EQ(fa.GetHotSpots()[h]->variants[VFlip], fb.GetHotSpots()[h]->variants[VFlip]);
            }
        }
    }
}

TEST(CollisionActorTest, SaveAndLoadReproduceEveryShapeInOrder) {
    CollisionActor* actor = MakeActor();
    Core::MemoryFile file;
    // In the sum below, 64 is four rectangles of 16 bytes, 68 a user id with four segments of 16,
    // 52 a user id with four circles of 12, and 32 four hot spots of 8. The total is 460 bytes.
    actor->Save(file);
    // 4 + (4 + (64 + 4 + 2*68 + 4 + 52 + 4)) + (4 + (64 + 12 + 32) + (64 + 12)).
    EXPECT_EQ(file.GetSize(), 4 + (4 + 264) + (4 + 108 + 76));
    Core::MemoryFile in(file.GetData(), file.GetSize());
    CollisionActor loaded;
    loaded.Load(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0);
    ExpectSameActor(*actor, loaded);
    // Both releases come after the comparison, which reads the frames of both actors.
    loaded.DeleteAnimationsAndFrames();
    actor->DeleteAnimationsAndFrames();
    delete actor;
}

TEST(CollisionActorTest, IndicesOutsideTheListsNameNoFrame) {
    CollisionActor* actor = MakeActor();
    // Animation 1 has frames 0 and 1, and the last one, though empty, is still a frame. Index 2 is
    // one past the end in either list, and negative indices must give null as well.
    EXPECT_NE(actor->GetFrame(1, 1), nullptr);
    EXPECT_EQ(actor->GetFrame(1, 2), nullptr);
    EXPECT_EQ(actor->GetFrame(2, 0), nullptr);
    EXPECT_EQ(actor->GetFrame(-1, 0), nullptr);
    EXPECT_EQ(actor->GetFrame(0, -1), nullptr);
    actor->DeleteAnimationsAndFrames();
    delete actor;
}

// Corrupt actor forms: each fails the file and leaves the actor it was loaded into as it was (one
// of other animations and frames, so that a part taken early shows).
TEST(CollisionActorTest, CorruptStoredFormsFailCleanly) {
    CollisionActor* actor = MakeActor();
    Core::MemoryFile good;
    actor->Save(good);
    std::vector<uint8_t> bytes = CoreTesting::BytesOf(good);
    // Takes the bytes by value, so each case alters its own copy of the good form. The offset is
    // not checked: at + 4 must lie within the data.
    auto put = [](std::vector<uint8_t> b, size_t at, int32_t v) {
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // Offsets: animation count 0, frame count 4, first frame's segment count 8 + 64.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // At offset 72, a count of 100 segments would need 6800 bytes where the whole form has 460.
    // Cutting 3 bytes damages only the last frame's final count, so everything before it reads
    // well and the load must still leave nothing of it behind.
    const Case cases[] = {
        {"negative animation count", put(bytes, 0, -1)},
        {"huge animation count", put(bytes, 0, 0x7fffffff)},
        {"more animations than stored", put(bytes, 0, 3)},
        {"negative frame count", put(bytes, 4, -5)},
        {"huge frame count", put(bytes, 4, 1 << 30)},
        {"huge segment count", put(bytes, 72, 1 << 20)},
        {"segment count past the data", put(bytes, 72, 100)},
        {"truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3)},
        {"empty", {}},
    };
    // The checks in the loop are EXPECTs, so one failing case does not hide the next, and the
    // trace names the case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is built anew from the same seed each time, so no case sees what an earlier
        // load did to it.
        Testing::Values values(Testing::kTargetSeed);
        const std::unique_ptr<Testing::TestActor> target = Testing::FurnishedActor(values);
        const int animations = target->actor.GetAnimationCount();
        const Testing::LoadOutcome outcome = Testing::LoadForm(target->actor, c.bytes);
        EXPECT_TRUE(outcome.failed);
        EXPECT_TRUE(outcome.targetKept);
        EXPECT_EQ(target->actor.GetAnimationCount(), animations);
    }
    actor->DeleteAnimationsAndFrames();
    delete actor;
}

}  // namespace
}  // namespace Collision2D
