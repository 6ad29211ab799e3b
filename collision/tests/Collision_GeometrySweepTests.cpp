#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_SweepShapes.h"
#include "core/Core_File.h"
#include "collision/tests/Collision_TestActors.h"
#include "collision/tests/Collision_TestObjects.h"

namespace Collision2D {
namespace {

using Math::Point2D;
using Testing::TestActor;
using Testing::Uniform;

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
    ASSERT_EQ(ra.GetCurrentLineSegmentsNumber(), 1);
    const LNS_C& sa = ra.GetLineSegment(0);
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
    ASSERT_EQ(rb.GetCurrentLineSegmentsNumber(), 1);
    EXPECT_EQ(rb.GetLineSegment(0).normal[0], Math::Vector2D(0, 1));
    EXPECT_EQ(rb.GetLineSegment(0).contactPoint[1], Point2D(4, 1));
    EXPECT_EQ(rb.GetLineSegment(0).userId, 1u);
    EXPECT_EQ(rb.GetLineSegment(0).myLineSegmentUserId[0], 2);
}

// A segment whose step ends exactly on the other's face meets it there, at the end of the step,
// with both end points and no depth; one that crosses the face meets it on the way.
TEST(GeometrySweepTest, ASegmentEndingItsStepOnTheFaceMeetsItAtTheEnd) {
    TestActor a, b;
    CollisionFrame* fa = a.AddFrame(0);
    fa->SetBoundingRectangle(LudRect(1, 0, 4, -1), true);
    fa->AddLineSegment(Point2D(0, 0), Point2D(4, 0), 1, true);  // solid side up
    CollisionFrame* fb = b.AddFrame(0);
    fb->SetBoundingRectangle(LudRect(2, -1, 5, 0), true);
    fb->AddLineSegment(Point2D(5, 1), Point2D(-1, 1), 2, true);  // solid side down, at y 1
    const struct {
        float to, fraction, depth;
    } cases[] = {{1.0f, 1.0f, 0.0f}, {2.0f, 0.5f, 1.0f}, {5.0f, 0.2f, 4.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "up to " << c.to);
        auto A = Prepared(a, Point2D(0, 0), Point2D(0, c.to), 1);
        auto B = Prepared(b, Point2D(0, 0), Point2D(0, 0), 2);
        float fA = 2.0f, fB = 2.0f;
        bool hitA = false, hitB = false;
        A->SweepLineSegmentsAgainstLineSegments(*B, 0, 1.0f, 1.0f, fA, fB, 1, hitA, hitB);
        ASSERT_TRUE(hitA);
        EXPECT_FLOAT_EQ(fA, c.fraction);
        const DGEO_C& ra = A->results.CurrentDGEO();
        ASSERT_EQ(ra.GetCurrentLineSegmentsNumber(), 1);
        const LNS_C& sa = ra.GetLineSegment(0);
        EXPECT_EQ(sa.numberOfIntersectedPoints, 2);
        EXPECT_EQ(sa.contactPoint[0], Point2D(0, 1));
        EXPECT_EQ(sa.contactPoint[1], Point2D(4, 1));
        EXPECT_FLOAT_EQ(sa.penetrationDistance, c.depth);
    }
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
    EXPECT_EQ(A->results.CurrentDGEO().GetCurrentLineSegmentsNumber(), 0);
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
    const CIR_C& sa = A->results.CurrentDGEO().GetCircle(0);
    EXPECT_EQ(A->results.CurrentDGEO().GetCurrentCirclesNumber(), 1);
    EXPECT_NEAR(sa.contactPoint[0].x, 4.0f, 1e-5);
    EXPECT_NEAR(sa.normal[0].x, -1.0f, 1e-5);
    EXPECT_TRUE(hitB);
    EXPECT_FLOAT_EQ(fB, 1.0f);
    const CIR_C& sb = B->results.CurrentDGEO().GetCircle(0);
    EXPECT_EQ(B->results.CurrentDGEO().GetCurrentCirclesNumber(), 1);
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
    const CIR_C& sa = A->results.CurrentDGEO().GetCircle(0);
    EXPECT_EQ(A->results.CurrentDGEO().GetCurrentCirclesNumber(), 1);
    EXPECT_NEAR(sa.contactPoint[0].x, 5.0f, 1e-5);
    EXPECT_NEAR(sa.contactPoint[0].y, 2.5f, 1e-5);
    EXPECT_NEAR(sa.normal[0].y, -1.0f, 1e-5);
    EXPECT_NEAR(sa.penetrationDistance, 0.5f, 1e-5);
    // Mirrored into the circle's record as a contact with a segment.
    EXPECT_TRUE(hitB);
    EXPECT_FLOAT_EQ(fB, 1.0f);
    EXPECT_EQ(B->results.CurrentDGEO().GetCurrentLineSegmentsNumber(), 1);
    EXPECT_NEAR(B->results.CurrentDGEO().GetLineSegment(0).normal[0].y, 1.0f, 1e-5);
    EXPECT_EQ(B->results.CurrentDGEO().GetLineSegment(0).myCircleUserId[0], 2);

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
    EXPECT_NEAR(still->results.CurrentDGEO().GetLineSegment(0).normal[0].y, 1.0f, 1e-5);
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
    ASSERT_EQ(A->results.GetDGEOCount(), 1);
    ASSERT_EQ(B->results.GetDGEOCount(), 1);
    EXPECT_NEAR(A->results.GetDGEO(0).contactPosition.x, 2.5f, 1e-4);
    EXPECT_EQ(B->results.GetDGEO(0).contactPosition, Point2D(4.5f, 0));
    EXPECT_EQ(A->results.GetDGEO(0).GetCurrentCirclesNumber(), 1);
    EXPECT_EQ(B->results.GetDGEO(0).GetCurrentCirclesNumber(), 1);
    EXPECT_NEAR(B->results.GetDGEO(0).GetCircle(0).normal[0].x, 1.0f, 1e-5);
    EXPECT_EQ(A->results.GetDGEO(0).id, static_cast<int32_t>(PackCollisionId(9537, 0, 0)));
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
    ASSERT_EQ(rm.GetDGEOCount(), 1);
    ASSERT_EQ(ri.GetDGEOCount(), 1);
    EXPECT_EQ(rm.GetDGEO(0).id, static_cast<int32_t>(idle & 0x00FFFFFFu));
    EXPECT_EQ(ri.GetDGEO(0).id, static_cast<int32_t>(mover & 0x00FFFFFFu));
    // The right side of the mover reaches the left side of the idle box after 20 of 30 units.
    EXPECT_NEAR(rm.GetDGEO(0).contactPosition.x, 20.0f, 0.01f);
    EXPECT_EQ(ri.GetDGEO(0).contactPosition, Point2D(40, 0));
    EXPECT_GE(rm.GetDGEO(0).GetCurrentLineSegmentsNumber(), 1);
    EXPECT_GE(ri.GetDGEO(0).GetCurrentLineSegmentsNumber(), 1);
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
    EXPECT_EQ(engine.GetCollisionResults(a)->GetDGEOCount(), 0);

    engine.GetDynamicObject(a)->SetUpdateOnIdle(true);
    engine.Update(1.0f / 60);
    const CollisionResults& ra = *engine.GetCollisionResults(a);
    const CollisionResults& rb = *engine.GetCollisionResults(b);
    ASSERT_EQ(ra.GetDGEOCount(), 1);
    ASSERT_EQ(rb.GetDGEOCount(), 1);
    const LNS_C& sa = ra.GetDGEO(0).GetLineSegment(0);
    const LNS_C& sb = rb.GetDGEO(0).GetLineSegment(0);
    EXPECT_EQ(ra.GetDGEO(0).GetCurrentLineSegmentsNumber(), 1);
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
        ASSERT_EQ(ra.GetDGEOCount(), 1);
        const LNS_C& sa = ra.GetDGEO(0).GetLineSegment(0);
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
    EXPECT_EQ(engine.GetCollisionResults(mover)->GetBRECTCount(), 1);
    EXPECT_EQ(engine.GetCollisionResults(idle)->GetBRECTCount(), 1);
    EXPECT_EQ(engine.GetCollisionResults(mover)->GetDGEOCount(), 0);
}

// One pair of objects for the tests below: where each starts and ends the frame, turned by how much.
struct PairMotion {
    TestActor* actor[2];
    Point2D from[2], to[2];
    float angle[2], turn[2];
    float thickness;
    int mostSteps;  // the interpolation bound
};

// Both objects' stored forms (settings, motion, candidates and every record) after the recorder's
// geometry sweep of the pair, and whether the pair met.
struct Swept {
    std::vector<uint8_t> stored;
    bool met = false;
};

Swept SweptPair(const PairMotion& m) {
    MaximumInterpolationValue = m.mostSteps;
    std::unique_ptr<DynamicObject> o[2];
    for (int k = 0; k < 2; ++k) {
        o[k] = Prepared(*m.actor[k], m.from[k], m.to[k], k + 1);
        o[k]->SetCollisionThickness(m.thickness);
        o[k]->SetOldOrientation(m.angle[k]);
        o[k]->SetOrientation(m.angle[k] + m.turn[k]);
        o[k]->Update();
    }
    o[0]->SweepGeometry(*o[1], 0);
    MaximumInterpolationValue = kDefaultMaximumInterpolationValue;
    Core::MemoryFile file;
    o[0]->Save(file);
    o[1]->Save(file);
    return Swept{CoreTesting::BytesOf(file),
                 o[0]->results.GetDGEOCount() > 0};
}

// The pair swept with shapes out of each other's reach passed over, and swept in full; true when
// the pair met.
bool SweptAlikeEitherWay(const PairMotion& m) {
    Sweep::PassOverShapesOutOfReach = false;
    const Swept full = SweptPair(m);
    Sweep::PassOverShapesOutOfReach = true;
    const Swept passing = SweptPair(m);
    EXPECT_EQ(passing.stored, full.stored);
    return full.met;
}

std::unique_ptr<TestActor> MakeCircleActor(float r) {
    auto t = std::make_unique<TestActor>();
    CollisionFrame* f = t->AddFrame(0);
    f->SetBoundingRectangle(LudRect(r, -r, r, -r), true);
    f->AddCircle(Point2D(0, 0), r, 5, true);
    return t;
}

// A box of half size h (as Testing::MakeBoxActor) with a circle in its middle.
std::unique_ptr<TestActor> MakeBoxWithCircleActor(float h) {
    auto t = std::make_unique<TestActor>();
    CollisionFrame* f = t->AddFrame(0);
    f->SetBoundingRectangle(LudRect(h, -h, h, -h), true);
    f->AddLineSegment(Point2D(h, -h), Point2D(-h, -h), 1, true);
    f->AddLineSegment(Point2D(h, h), Point2D(h, -h), 2, true);
    f->AddLineSegment(Point2D(-h, h), Point2D(h, h), 3, true);
    f->AddLineSegment(Point2D(-h, -h), Point2D(-h, h), 4, true);
    f->AddCircle(Point2D(0, 0), h * 0.5f, 5, true);
    return t;
}

// What a pair test passes over as out of reach would have written nothing, and noted no approach the
// end of the test reads: boxes, circles and boxes holding a circle, both moving or one idle, placed
// about the reach of the tests (touching, a hair apart, about the thickness, about a step's travel
// and a turn's relative motion, overlapping) leave both objects' stored forms as the tests in full do.
TEST(GeometrySweepTest, PassingOverShapesOutOfReachChangesNoRecord) {
    const float h = 8.0f;
    auto box = Testing::MakeBoxActor(h);
    auto circle = MakeCircleActor(h);
    auto boxWithCircle = MakeBoxWithCircleActor(h);
    TestActor* actors[] = {box.get(), circle.get(), boxWithCircle.get()};
    const float thickness = 4.0f;
    struct Gap {
        const char* name;
        float gap;  // between the two shapes along the line of their centres, at the frame's start
    };
    const Gap gaps[] = {{"deep", -6.0f},
                        {"overlapping", -1.0f},
                        {"touching", 0.0f},
                        {"a hair apart", 1.0e-4f},
                        {"inside the thickness", thickness - 0.01f},
                        {"at the thickness", thickness},
                        {"past the thickness", thickness + 0.01f},
                        {"past the travel", thickness + 3.2f},
                        {"well apart", 3.0f * thickness}};
    struct Way {
        const char* name;
        float direction;  // of B from A, degrees
        Math::Vector2D travel[2];
        float turn[2];
    };
    const Way ways[] = {{"side by side, closing", 0.0f, {{1.5f, 0.0f}, {-1.5f, 0.0f}}, {0.0f, 0.0f}},
                        {"one above the other, falling", 90.0f, {{0.0f, -0.2f}, {0.0f, -3.0f}}, {0.0f, 1.0f}},
                        {"diagonal, turning", 45.0f, {{0.3f, 0.3f}, {0.0f, 0.0f}}, {25.0f, -12.0f}},
                        {"passing by", 0.0f, {{0.0f, 3.0f}, {0.0f, -3.0f}}, {2.0f, -2.0f}},
                        {"one idle", 135.0f, {{-2.0f, 2.0f}, {0.0f, 0.0f}}, {5.0f, 0.0f}},
                        {"drifting apart", 180.0f, {{0.5f, 0.0f}, {-0.5f, 0.0f}}, {0.0f, 0.0f}}};
    int met = 0;
    for (TestActor* a : actors) {
        for (TestActor* b : actors) {
            for (const Gap& g : gaps) {
                for (const Way& w : ways) {
                    SCOPED_TRACE(std::string(g.name) + ", " + w.name);
                    const float radians = w.direction * Math::kDegToRad;
                    const Math::Vector2D along(std::cos(radians), std::sin(radians));
                    const Point2D fromB = along * (2.0f * h + g.gap);
                    const PairMotion m{{a, b},
                                       {Point2D(0, 0), fromB},
                                       {Point2D(0, 0) + w.travel[0], fromB + w.travel[1]},
                                       {0.0f, 0.0f},
                                       {w.turn[0], w.turn[1]},
                                       thickness,
                                       kDefaultMaximumInterpolationValue};
                    met += SweptAlikeEitherWay(m) ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(met, 100);
}

// The same over random pairs near each other (touching, crossing, apart), with turns, thicknesses
// and few steps among them.
TEST(GeometrySweepTest, PassingOverShapesOutOfReachChangesNoRecordOfRandomPairs) {
    const float h = 8.0f;
    auto box = Testing::MakeBoxActor(h);
    auto circle = MakeCircleActor(h);
    auto boxWithCircle = MakeBoxWithCircleActor(h);
    TestActor* actors[] = {box.get(), circle.get(), boxWithCircle.get()};
    Uniform uniform{777};
    int met = 0;
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        PairMotion m{{actors[i % 3], actors[(i / 3) % 3]}, {}, {}, {}, {}, uniform(0, 6),
                     i % 7 == 0 ? 2 : kDefaultMaximumInterpolationValue};
        for (int k = 0; k < 2; ++k) {
            m.from[k] = k == 0 ? Point2D(0, 0) : uniform.Vector(-24, 24);
            const bool idle = k == 1 && i % 4 == 0;
            m.to[k] = idle ? m.from[k] : m.from[k] + uniform.Vector(-12, 12);
            m.angle[k] = uniform(-180, 180);
            m.turn[k] = idle || i % 5 == 0 ? 0.0f : uniform(-30, 30);
        }
        met += SweptAlikeEitherWay(m) ? 1 : 0;
    }
    EXPECT_GT(met, 300);
}

std::vector<uint8_t> StoredRecord(const COLLISION_C& record) {
    Core::MemoryFile file;
    record.Save(file);
    return CoreTesting::BytesOf(file);
}

std::vector<uint8_t> StoredObject(const DynamicObject& o) {
    Core::MemoryFile file;
    o.Save(file);
    return CoreTesting::BytesOf(file);
}

// An object's shapes over a step are made once and kept for the later tests of its frame: a mover
// swept in turn against partners of differing step counts and against a floor, over two frames,
// writes every record (and leaves every partner) as it does swept afresh against each alone.
TEST(GeometrySweepTest, ShapesKeptFromEarlierTestsWriteWhatFreshOnesDo) {
    auto box = Testing::MakeBoxActor(8.0f);
    auto circle = MakeCircleActor(8.0f);
    struct Partner {
        TestActor* actor;
        Point2D from, to;
    };
    const Partner partners[] = {{box.get(), Point2D(17, 0), Point2D(16.5f, 0)},
                                {circle.get(), Point2D(0, 18), Point2D(0, 15.5f)},
                                {box.get(), Point2D(-15.5f, 1), Point2D(-15.5f, 1.2f)},
                                {circle.get(), Point2D(15, 14), Point2D(14, 13)},
                                {box.get(), Point2D(20, -5), Point2D(15.5f, -4)},
                                {circle.get(), Point2D(-30, 30), Point2D(-29, 29)}};
    StaticCollisionLineSegment floor;
    floor.SetShape(Math::LineSegment2D(Point2D(-40, -8.5f), Point2D(40, -8.5f)));  // solid side up
    const Point2D frames[][2] = {{Point2D(0, 0), Point2D(1.2f, -0.6f)}, {Point2D(1.2f, -0.6f), Point2D(1.3f, -1.5f)}};
    auto mover = Prepared(*box, frames[0][0], frames[0][0], 1);
    int met = 0;
    for (const auto& frame : frames) {
        mover->SetOldPosition(frame[0]);
        mover->SetPosition(frame[1]);
        mover->SetOldOrientation(3.0f);
        mover->SetOrientation(5.0f);
        mover->Update();
        const auto fresh = [&] {
            auto o = Prepared(*box, frame[0], frame[1], 1);
            o->SetOldOrientation(3.0f);
            o->SetOrientation(5.0f);
            o->Update();
            return o;
        };
        for (const Partner& p : partners) {
            auto kept = Prepared(*p.actor, p.from, p.to, 2);
            auto alone = Prepared(*p.actor, p.from, p.to, 2);
            auto first = fresh();
            const int records = mover->results.GetDGEOCount();
            mover->SweepGeometry(*kept, 0);
            first->SweepGeometry(*alone, 0);
            EXPECT_EQ(StoredObject(*kept), StoredObject(*alone));
            ASSERT_EQ(mover->results.GetDGEOCount() - records, first->results.GetDGEOCount());
            met += first->results.GetDGEOCount();
            if (first->results.GetDGEOCount() > 0) {
                EXPECT_EQ(StoredRecord(mover->results.GetDGEO(records)), StoredRecord(first->results.GetDGEO(0)));
            }
            EXPECT_EQ(mover->interpolatedPosition, first->interpolatedPosition);
        }
        auto first = fresh();
        const int records = mover->results.GetLNSCount();
        mover->SweepAgainstStaticLineSegment(floor, 0);
        first->SweepAgainstStaticLineSegment(floor, 0);
        ASSERT_EQ(mover->results.GetLNSCount() - records, first->results.GetLNSCount());
        ASSERT_EQ(first->results.GetLNSCount(), 1);
        EXPECT_EQ(StoredRecord(mover->results.GetLNS(records)), StoredRecord(first->results.GetLNS(0)));
    }
    EXPECT_GE(met, 6);
}

}  // namespace
}  // namespace Collision2D
