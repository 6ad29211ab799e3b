#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "collision/Collision_Engine.h"
#include "collision/Collision_SweepShapes.h"
#include "core/Core_File.h"
#include "collision/tests/Collision_TestActors.h"

namespace Collision2D {
namespace {

using Math::Point2D;
using Testing::TestActor;

std::unique_ptr<DynamicObject> Prepared(TestActor& actor, Point2D from, Point2D to, int slot) {
    auto o = std::make_unique<DynamicObject>();
    o->AddCollisionData(&actor.actor, 0, 0);
    o->SetCollisionType(1);
    o->SetCollisionThickness(4);
    o->index = slot;
    o->SetOldPosition(from);
    o->SetPosition(to);
    o->Update();
    return o;
}

TEST(GeometrySweepTest, SegmentEndPointsCrossingTogetherMakeOneTwoPointContact) {
    TestActor a, b;
    CollisionFrame* fa = a.AddFrame(0);
    fa->SetBoundingRectangle(LudRect(1, 0, 4, -1), true);
    fa->AddLineSegment(Point2D(0, 0), Point2D(4, 0), 1, true);  // solid side up
    CollisionFrame* fb = b.AddFrame(0);
    fb->SetBoundingRectangle(LudRect(2, -1, 5, 0), true);
    fb->AddLineSegment(Point2D(5, 1), Point2D(-1, 1), 2, true);  // solid side down
    auto A = Prepared(a, Point2D(0, 0), Point2D(0, 2), 1);
    auto B = Prepared(b, Point2D(0, 0), Point2D(0, 0), 2);
    float fA = 2.0f, fB = 2.0f;
    bool hitA = false, hitB = false;
    A->SweepLineSegmentsAgainstLineSegments(*B, 0, 1.0f, 1.0f, fA, fB, 1, hitA, hitB);
    ASSERT_TRUE(hitA);
    EXPECT_FLOAT_EQ(fA, 0.5f);
    const DGEO_C& ra = A->results.CurrentDGEO();
    ASSERT_EQ(ra.currentLineSegmentsNumber, 1);
    const LNS_C& sa = ra.lineSegments[0];
    EXPECT_EQ(sa.numberOfIntersectedPoints, 2);
    EXPECT_EQ(sa.contactPoint[0], Point2D(0, 1));
    EXPECT_EQ(sa.contactPoint[1], Point2D(4, 1));
    EXPECT_EQ(sa.normal[0], Math::Vector2D(0, -1));
    EXPECT_EQ(sa.normal[1], Math::Vector2D(0, -1));
    EXPECT_FLOAT_EQ(sa.penetrationDistance, 1.0f);
    EXPECT_EQ(sa.userId, 2u);
    EXPECT_EQ(sa.myLineSegmentUserId[0], 1);
    // B never approached: it gets the contact mirrored at fraction 1.
    EXPECT_TRUE(hitB);
    EXPECT_FLOAT_EQ(fB, 1.0f);
    const DGEO_C& rb = B->results.CurrentDGEO();
    ASSERT_EQ(rb.currentLineSegmentsNumber, 1);
    EXPECT_EQ(rb.lineSegments[0].normal[0], Math::Vector2D(0, 1));
    EXPECT_EQ(rb.lineSegments[0].contactPoint[1], Point2D(4, 1));
    EXPECT_EQ(rb.lineSegments[0].userId, 1u);
    EXPECT_EQ(rb.lineSegments[0].myLineSegmentUserId[0], 2);
}

TEST(GeometrySweepTest, ASegmentMovingBackSideFirstDoesNotCross) {
    TestActor a, b;
    CollisionFrame* fa = a.AddFrame(0);
    fa->SetBoundingRectangle(LudRect(1, 0, 4, -1), true);
    fa->AddLineSegment(Point2D(4, 0), Point2D(0, 0), 1, true);  // solid side down, moving up
    CollisionFrame* fb = b.AddFrame(0);
    fb->SetBoundingRectangle(LudRect(2, -1, 5, 0), true);
    fb->AddLineSegment(Point2D(5, 1), Point2D(-1, 1), 2, true);
    auto A = Prepared(a, Point2D(0, 0), Point2D(0, 2), 1);
    auto B = Prepared(b, Point2D(0, 0), Point2D(0, 0), 2);
    float fA = 2.0f, fB = 2.0f;
    bool hitA = false, hitB = false;
    A->SweepLineSegmentsAgainstLineSegments(*B, 0, 1.0f, 1.0f, fA, fB, 1, hitA, hitB);
    EXPECT_FALSE(hitA);
    EXPECT_EQ(A->results.CurrentDGEO().currentLineSegmentsNumber, 0);
}

TEST(GeometrySweepTest, CirclesMeetAtTheTouchingDistanceAndMirrorIntoTheOther) {
    TestActor a;
    CollisionFrame* f = a.AddFrame(0);
    f->SetBoundingRectangle(LudRect(1, -1, 1, -1), true);
    f->AddCircle(Point2D(0, 0), 1, 7, true);
    auto A = Prepared(a, Point2D(0, 0), Point2D(4, 0), 1);
    auto B = Prepared(a, Point2D(5, 0), Point2D(5, 0), 2);
    float fA = 2.0f, fB = 2.0f;
    bool hitA = false, hitB = false;
    A->SweepCirclesAgainstCircles(*B, 0, 1.0f, 1.0f, fA, fB, hitA, hitB);
    ASSERT_TRUE(hitA);
    EXPECT_FLOAT_EQ(fA, 0.75f);
    const CIR_C& sa = A->results.CurrentDGEO().circles[0];
    EXPECT_EQ(A->results.CurrentDGEO().currentCirclesNumber, 1);
    EXPECT_NEAR(sa.contactPoint[0].x, 4.0f, 1e-5);
    EXPECT_NEAR(sa.normal[0].x, -1.0f, 1e-5);
    EXPECT_TRUE(hitB);
    EXPECT_FLOAT_EQ(fB, 1.0f);
    const CIR_C& sb = B->results.CurrentDGEO().circles[0];
    EXPECT_EQ(B->results.CurrentDGEO().currentCirclesNumber, 1);
    EXPECT_NEAR(sb.normal[0].x, 1.0f, 1e-5);
    EXPECT_EQ(sb.myCircleUserId[0], 7);
}

TEST(GeometrySweepTest, ASegmentCuttingIntoACircleEntersWhereItsFootLeftTheCircle) {
    TestActor a, b;
    CollisionFrame* fa = a.AddFrame(0);
    fa->SetBoundingRectangle(LudRect(1, 0, 10, -1), true);
    fa->AddLineSegment(Point2D(0, 0), Point2D(10, 0), 1, true);  // solid side up
    CollisionFrame* fb = b.AddFrame(0);
    fb->SetBoundingRectangle(LudRect(1, -1, 1, -1), true);
    fb->AddCircle(Point2D(0, 0), 1, 2, true);
    auto A = Prepared(a, Point2D(0, 0), Point2D(0, 3), 1);
    auto B = Prepared(b, Point2D(5, 3.5f), Point2D(5, 3.5f), 2);
    float fA = 2.0f, fB = 2.0f;
    bool hitA = false, hitB = false;
    A->SweepLineSegmentsAgainstCircles(*B, 0, 1.0f, 1.0f, fA, fB, 1, hitA, hitB);
    ASSERT_TRUE(hitA);
    EXPECT_NEAR(fA, 2.5f / 3.0f, 1e-6);
    const CIR_C& sa = A->results.CurrentDGEO().circles[0];
    EXPECT_EQ(A->results.CurrentDGEO().currentCirclesNumber, 1);
    EXPECT_NEAR(sa.contactPoint[0].x, 5.0f, 1e-5);
    EXPECT_NEAR(sa.contactPoint[0].y, 2.5f, 1e-5);
    EXPECT_NEAR(sa.normal[0].y, -1.0f, 1e-5);
    EXPECT_NEAR(sa.penetrationDistance, 0.5f, 1e-5);
    // Mirrored into the circle's record as a contact with a segment.
    EXPECT_TRUE(hitB);
    EXPECT_FLOAT_EQ(fB, 1.0f);
    EXPECT_EQ(B->results.CurrentDGEO().currentLineSegmentsNumber, 1);
    EXPECT_NEAR(B->results.CurrentDGEO().lineSegments[0].normal[0].y, 1.0f, 1e-5);
    EXPECT_EQ(B->results.CurrentDGEO().lineSegments[0].myCircleUserId[0], 2);

    // The same end position reached back side first is no entry of the segment; what remains is the
    // circle's own overlap with the segment's face (half a unit behind it), found from its side at
    // fraction 0 and mirrored back at fraction 1.
    auto down = Prepared(a, Point2D(0, 6), Point2D(0, 3), 1);
    auto still = Prepared(b, Point2D(5, 3.5f), Point2D(5, 3.5f), 2);
    fA = fB = 2.0f;
    hitA = hitB = false;
    down->SweepLineSegmentsAgainstCircles(*still, 0, 1.0f, 1.0f, fA, fB, 1, hitA, hitB);
    EXPECT_FLOAT_EQ(fB, 0.0f);
    EXPECT_FLOAT_EQ(fA, 1.0f);
    EXPECT_NEAR(still->results.CurrentDGEO().lineSegments[0].normal[0].y, 1.0f, 1e-5);
}

TEST(GeometrySweepTest, AMovingCircleMeetsAnIdleCircleInTheMiddleOfItsThirdStep) {
    TestActor ball;
    CollisionFrame* f = ball.AddFrame(0);
    f->SetBoundingRectangle(LudRect(1, -1, 1, -1), true);
    f->AddCircle(Point2D(0, 0), 1, 3, true);
    auto A = Prepared(ball, Point2D(0, 0), Point2D(5, 0), 1);
    auto B = Prepared(ball, Point2D(4.5f, 0), Point2D(4.5f, 0), 2);
    ASSERT_EQ(A->steps, 5);
    A->SweepGeometry(*B, 0);
    ASSERT_EQ(A->results.current_DGEO, 1);
    ASSERT_EQ(B->results.current_DGEO, 1);
    EXPECT_NEAR(A->results.dgeoRecords[0].contactPosition.x, 2.5f, 1e-4);
    EXPECT_EQ(B->results.dgeoRecords[0].contactPosition, Point2D(4.5f, 0));
    EXPECT_EQ(A->results.dgeoRecords[0].currentCirclesNumber, 1);
    EXPECT_EQ(B->results.dgeoRecords[0].currentCirclesNumber, 1);
    EXPECT_NEAR(B->results.dgeoRecords[0].circles[0].normal[0].x, 1.0f, 1e-5);
    EXPECT_EQ(A->results.dgeoRecords[0].id, static_cast<int32_t>(PackCollisionId(9537, 0, 0)));
}

class PairTest : public testing::Test {
protected:
    void SetUp() override {
        engine.Reset();
        engine.AddLayer();
        engine.SetLayerGrid(0, Point2D(-500, -500), 1000, 1000, 100);
    }
    void TearDown() override { engine.Reset(); }
    uint32_t Add(TestActor& actor, Point2D at, bool idleUpdates = false) {
        auto* o = new DynamicObject();
        o->AddCollisionData(&actor.actor, 0, 0);
        o->SetCollisionType(1);
        o->SetCollisionThickness(4);
        o->SetCanCollid(0, true);
        o->SetUpdateOnIdle(idleUpdates);
        const uint32_t id = engine.AddObject(o, 0, at);
        o->ResetOldTransform();
        return id;
    }
    CollisionEngine engine;
};

TEST_F(PairTest, AMovingBoxMeetsAnIdleBoxAndBothGetOneRecord) {
    auto box = Testing::MakeBoxActor(10);
    const uint32_t mover = Add(*box, Point2D(0, 0));
    const uint32_t idle = Add(*box, Point2D(40, 0));
    engine.SetObjectPosition(mover, Point2D(30, 0));
    engine.Update(1.0f / 60);
    const CollisionResults& rm = *engine.GetCollisionResults(mover);
    const CollisionResults& ri = *engine.GetCollisionResults(idle);
    ASSERT_EQ(rm.current_DGEO, 1);
    ASSERT_EQ(ri.current_DGEO, 1);
    EXPECT_EQ(rm.dgeoRecords[0].id, static_cast<int32_t>(idle & 0x00FFFFFFu));
    EXPECT_EQ(ri.dgeoRecords[0].id, static_cast<int32_t>(mover & 0x00FFFFFFu));
    // The right side of the mover reaches the left side of the idle box after 20 of 30 units.
    EXPECT_NEAR(rm.dgeoRecords[0].contactPosition.x, 20.0f, 0.01f);
    EXPECT_EQ(ri.dgeoRecords[0].contactPosition, Point2D(40, 0));
    EXPECT_GE(rm.dgeoRecords[0].currentLineSegmentsNumber, 1);
    EXPECT_GE(ri.dgeoRecords[0].currentLineSegmentsNumber, 1);
    EXPECT_TRUE(engine.ObjectInCollision(mover));
    EXPECT_TRUE(engine.ObjectInCollision(idle));
}

TEST_F(PairTest, IdleObjectsAreTestedOnlyWithUpdateOnIdle) {
    TestActor cross;
    CollisionFrame* f = cross.AddFrame(0);
    f->SetBoundingRectangle(LudRect(10, -10, 10, -10), true);
    f->AddLineSegment(Point2D(-10, 0), Point2D(10, 0), 3, true);
    TestActor post;
    CollisionFrame* g = post.AddFrame(0);
    g->SetBoundingRectangle(LudRect(10, -10, 10, -10), true);
    g->AddLineSegment(Point2D(0, -10), Point2D(0, 10), 4, true);
    const uint32_t a = Add(cross, Point2D(0, 0));
    const uint32_t b = Add(post, Point2D(2, 0));
    engine.Update(1.0f / 60);
    EXPECT_EQ(engine.GetCollisionResults(a)->current_DGEO, 0);

    engine.GetDynamicObject(a)->SetUpdateOnIdle(true);
    engine.Update(1.0f / 60);
    const CollisionResults& ra = *engine.GetCollisionResults(a);
    const CollisionResults& rb = *engine.GetCollisionResults(b);
    ASSERT_EQ(ra.current_DGEO, 1);
    ASSERT_EQ(rb.current_DGEO, 1);
    const LNS_C& sa = ra.dgeoRecords[0].lineSegments[0];
    const LNS_C& sb = rb.dgeoRecords[0].lineSegments[0];
    EXPECT_EQ(ra.dgeoRecords[0].currentLineSegmentsNumber, 1);
    EXPECT_EQ(sa.numberOfIntersectedPoints, 1);
    EXPECT_EQ(sa.contactPoint[0], Point2D(2, 0));
    EXPECT_EQ(sa.normal[0], -sb.normal[0]);
    EXPECT_EQ(sa.userId, 4u);
    EXPECT_EQ(sb.userId, 3u);
    EXPECT_EQ(sb.myLineSegmentUserId[0], 4);
}

// Two resting objects: a foot (a level segment, the object above) and a post (an upright segment
// whose top end touches it). Where the post's end holds up the foot, the contact pushes up, along
// the foot's normal, whichever part of the foot it touches; a post through the foot's middle keeps
// the post's own normal.
TEST_F(PairTest, APostsTopEndRestingUnderAFootPushesUp) {
    struct Case {
        const char* what;
        Point2D postAt;
        Point2D point;
        bool alongFootNormal;
    };
    const Case cases[] = {
        {"under the foot's middle", Point2D(0, -10), Point2D(0, 0), true},
        {"under the foot's end, corner on corner", Point2D(10, -10), Point2D(10, 0), true},
        {"through the foot's middle", Point2D(0, 0), Point2D(0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.Reset();
        engine.AddLayer();
        engine.SetLayerGrid(0, Point2D(-500, -500), 1000, 1000, 100);
        TestActor foot;
        CollisionFrame* f = foot.AddFrame(0);
        f->SetBoundingRectangle(LudRect(10, -10, 10, -10), true);
        f->AddLineSegment(Point2D(10, 0), Point2D(-10, 0), 3, true);  // its normal: down
        TestActor post;
        CollisionFrame* g = post.AddFrame(0);
        g->SetBoundingRectangle(LudRect(10, -10, 10, -10), true);
        g->AddLineSegment(Point2D(0, 10), Point2D(0, -10), 4, true);  // its normal: right
        const uint32_t a = Add(foot, Point2D(0, 0), true);
        Add(post, c.postAt);
        engine.Update(1.0f / 60);
        const CollisionResults& ra = *engine.GetCollisionResults(a);
        ASSERT_EQ(ra.current_DGEO, 1);
        const LNS_C& sa = ra.dgeoRecords[0].lineSegments[0];
        ASSERT_EQ(sa.numberOfIntersectedPoints, 1);
        EXPECT_EQ(sa.contactPoint[0], c.point);
        EXPECT_EQ(sa.normal[0], c.alongFootNormal ? Math::Vector2D(0, 1) : Math::Vector2D(1, 0));
    }
}

TEST_F(PairTest, RectangleObjectsGetRectangleRecordsEvenAgainstGeometry) {
    auto box = Testing::MakeBoxActor(10);
    const uint32_t mover = Add(*box, Point2D(0, 0));
    const uint32_t idle = Add(*box, Point2D(40, 0));
    engine.GetDynamicObject(idle)->SetCollisionType(0);
    engine.SetObjectPosition(mover, Point2D(30, 0));
    engine.Update(1.0f / 60);
    EXPECT_EQ(engine.GetCollisionResults(mover)->current_BRECT, 1);
    EXPECT_EQ(engine.GetCollisionResults(idle)->current_BRECT, 1);
    EXPECT_EQ(engine.GetCollisionResults(mover)->current_DGEO, 0);
}

// Passing over segment pairs out of each other's reach changes nothing: random pairs of boxes, both
// moving or one idle, near each other (touching, crossing, apart), with turns, thicknesses and few
// steps among them, leave both objects' stored form and records as the sweeps in full do.
TEST(GeometrySweepTest, PassingOverSegmentsOutOfReachChangesNoResult) {
    auto boxActor = Testing::MakeBoxActor(8.0f);
    uint32_t seed = 777;
    const auto uniform = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    int found = 0;
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE(i);
        MaximumInterpolationValue = i % 3 == 0 ? 2 : kDefaultMaximumInterpolationValue;
        const float thickness = uniform(0, 6);
        struct Pose {
            Point2D from, to;
            float angle, turn;
        };
        Pose poses[2];
        for (int k = 0; k < 2; ++k) {
            const Point2D from = k == 0 ? Point2D(0, 0) : Point2D(uniform(-24, 24), uniform(-24, 24));
            const bool idle = k == 1 && i % 4 == 0;
            const Point2D to = idle ? from : from + Math::Vector2D(uniform(-12, 12), uniform(-12, 12));
            poses[k] = {from, to, uniform(-180, 180), idle || i % 5 == 0 ? 0.0f : uniform(-30, 30)};
        }
        std::vector<uint8_t> bytes[2];
        for (int pass = 0; pass < 2; ++pass) {
            Sweep::PassOverSegmentsOutOfReach = pass == 0;
            std::unique_ptr<DynamicObject> o[2];
            for (int k = 0; k < 2; ++k) {
                o[k] = Prepared(*boxActor, poses[k].from, poses[k].to, k + 1);
                o[k]->SetCollisionThickness(thickness);
                o[k]->SetOldOrientation(poses[k].angle);
                o[k]->SetOrientation(poses[k].angle + poses[k].turn);
                o[k]->Update();
            }
            o[0]->SweepGeometry(*o[1], 0);
            if (pass == 0) found += o[0]->results.current_DGEO;
            Core::MemoryFile file;
            o[0]->Save(file);
            o[1]->Save(file);
            bytes[pass].assign(file.GetData(), file.GetData() + file.GetSize());
        }
        Sweep::PassOverSegmentsOutOfReach = true;
        ASSERT_EQ(bytes[0], bytes[1]);
    }
    MaximumInterpolationValue = kDefaultMaximumInterpolationValue;
    EXPECT_GT(found, 200);
}

}  // namespace
}  // namespace Collision2D
