#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_SweepShapes.h"
#include "collision/tests/Collision_TestActors.h"
#include "collision/tests/Collision_TestObjects.h"
#include "core/Core_File.h"
#include "math/Math_Matrix3.h"

namespace Collision2D {
namespace {

using Math::Point2D;
using Testing::TestActor;
using Testing::Uniform;

class NarrowPhaseTest : public testing::Test {
protected:
    void TearDown() override { MaximumInterpolationValue = kDefaultMaximumInterpolationValue; }

    // An object of the actor's first frame moved from `from` to `to` and prepared for the tests.
    std::unique_ptr<DynamicObject> Moving(TestActor& actor, Point2D from, Point2D to, float thickness = 4.0f) {
        auto o = std::make_unique<DynamicObject>();
        o->AddCollisionData(&actor.actor, 0, 0);
        o->SetCollisionType(1);
        o->SetCollisionThickness(thickness);
        o->SetOldPosition(from);
        o->SetPosition(to);
        o->Update();
        return o;
    }
    static StaticCollisionLineSegment Floor(Point2D a = Point2D(-100, 0), Point2D b = Point2D(100, 0)) {
        StaticCollisionLineSegment s;
        s.SetShape(Math::LineSegment2D(a, b));
        s.SetUserId(42);
        return s;
    }
};

TestActor& BoxRectActor(TestActor& t, float h = 10.0f) {
    t.AddFrame(0)->SetBoundingRectangle(LudRect(h, -h, h, -h), true);
    return t;
}

TEST_F(NarrowPhaseTest, BoundingRectanglesReportTheFirstStepWithAWholeUnitOfOverlap) {
    TestActor t;
    BoxRectActor(t);
    // A moves 8 units right in 8 steps; B's left edge at x 12: the overlap is i - 2 units at step i.
    auto a = Moving(t, Point2D(0, 0), Point2D(8, 0));
    auto b = Moving(t, Point2D(22, 5), Point2D(22, 5));
    a->index = 1;
    b->index = 2;
    b->SetZCollision(3);
    int ownerB = 0;
    b->SetOwner(&ownerB);
    ASSERT_EQ(a->steps, 8);
    a->SweepBoundingRectangles(*b, 4);
    ASSERT_EQ(a->results.GetBRECTCount(), 1);
    ASSERT_EQ(b->results.GetBRECTCount(), 1);
    const BRECT_C& ra = a->results.GetBRECT(0);
    EXPECT_EQ(ra.contactPosition, Point2D(3, 0));
    EXPECT_EQ(ra.id, static_cast<int32_t>(PackCollisionId(9537, 4, 3)));
    EXPECT_EQ(ra.owner, &ownerB);
    EXPECT_EQ(b->results.GetBRECT(0).contactPosition, Point2D(22, 5));
    EXPECT_EQ(b->results.GetBRECT(0).id, static_cast<int32_t>(PackCollisionId(9536, 4, 0)));
    EXPECT_EQ(ra.rectangleIntersection, b->results.GetBRECT(0).rectangleIntersection);
    EXPECT_EQ(ra.rectangleIntersection.left, 12.0f);
    EXPECT_EQ(ra.rectangleIntersection.right, 13.0f);

    struct Case {
        float gap;
        bool hit;
    };
    for (const Case& c : {Case{0.9f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.gap);
        auto p = Moving(t, Point2D(0, 0), Point2D(0, 0));
        auto q = Moving(t, Point2D(20 - c.gap, 0), Point2D(20 - c.gap, 0));
        p->SweepBoundingRectangles(*q, 0);
        EXPECT_EQ(p->results.GetBRECTCount(), c.hit ? 1 : 0);
        if (c.hit) {
            EXPECT_EQ(p->results.GetBRECT(0).contactPosition, Point2D(0, 0));
        }
    }
}

// The frame of a character's feet: one segment along the bottom, solid side down.
TestActor& FeetActor(TestActor& t, float h = 10.0f, float tilt = 0.0f) {
    CollisionFrame* f = t.AddFrame(0);
    f->SetBoundingRectangle(LudRect(h, -h, h, -h), true);
    f->AddLineSegment(Point2D(h, -h), Point2D(-h, -h - tilt), 5, true);
    return t;
}

TEST_F(NarrowPhaseTest, StandingOnAFloorGivesTwoTouchingEntriesAtTheStart) {
    TestActor t;
    FeetActor(t);
    auto o = Moving(t, Point2D(0, 9.8f), Point2D(0, 8.8f));
    StaticCollisionLineSegment floor = Floor();
    o->SweepAgainstStaticLineSegment(floor, 1);
    ASSERT_EQ(o->results.GetLNSCount(), 1);
    const LNS_C& r = o->results.GetLNS(0);
    EXPECT_EQ(r.numberOfIntersectedPoints, 2);
    EXPECT_EQ(r.contactPoint[0], Point2D(10, 0));
    EXPECT_EQ(r.contactPoint[1], Point2D(-10, 0));
    EXPECT_EQ(r.normal[0], Math::Vector2D(0, 1));
    EXPECT_EQ(r.normal[1], Math::Vector2D(0, 1));
    EXPECT_EQ(r.contactPosition, Point2D(0, 9.8f));
    EXPECT_EQ(r.id, static_cast<int32_t>(PackCollisionId(static_cast<uint32_t>(3535 + floor.GetId()), 1, 0)));
    EXPECT_EQ(r.userId, 42u);
    EXPECT_EQ(r.myLineSegmentUserId[0], 5);
    EXPECT_EQ(r.myLineSegmentUserId[1], 5);
    EXPECT_NEAR(r.penetrationDistance, 1.2f, 1e-4);
}

TEST_F(NarrowPhaseTest, AFallingObjectMeetsTheFaceWhereItsLeadingPointReachesIt) {
    TestActor t;
    FeetActor(t);
    auto o = Moving(t, Point2D(0, 30), Point2D(0, 0));
    ASSERT_EQ(o->steps, 20);
    StaticCollisionLineSegment floor = Floor();
    o->SweepAgainstStaticLineSegment(floor, 0);
    ASSERT_EQ(o->results.GetLNSCount(), 1);
    const LNS_C& r = o->results.GetLNS(0);
    EXPECT_NEAR(r.contactPosition.y, 10.0f, 1e-3);
    EXPECT_EQ(r.numberOfIntersectedPoints, 2);
    EXPECT_NEAR(r.penetrationDistance, 10.0f, 1e-3);
}

TEST_F(NarrowPhaseTest, TheBackOfAOneSidedSegmentIsNeverMet) {
    TestActor t;
    Testing::TestActor& box = t;
    CollisionFrame* f = box.AddFrame(0);
    f->SetBoundingRectangle(LudRect(10, -10, 10, -10), true);
    f->AddLineSegment(Point2D(-10, 10), Point2D(10, 10), 3, true);  // top, solid side up
    f->AddCircle(Point2D(0, 0), 5, 4, true);
    // Rising through the floor from below: the floor's solid side faces away.
    auto o = Moving(t, Point2D(0, -20), Point2D(0, 5));
    StaticCollisionLineSegment floor = Floor();
    o->SweepAgainstStaticLineSegment(floor, 0);
    EXPECT_EQ(o->results.GetLNSCount(), 0);
    // The same floor reversed faces down: the rising top meets it.
    StaticCollisionLineSegment ceiling = Floor(Point2D(100, 0), Point2D(-100, 0));
    o->SweepAgainstStaticLineSegment(ceiling, 0);
    EXPECT_EQ(o->results.GetLNSCount(), 1);
}

TEST_F(NarrowPhaseTest, EventsCloserThanTheToleranceShareTheirMoment) {
    struct Case {
        float tilt;
        int points;
    };
    for (const Case& c : {Case{0.0004f, 2}, Case{0.01f, 1}}) {
        SCOPED_TRACE(c.tilt);
        TestActor t;
        FeetActor(t, 10.0f, c.tilt);
        auto o = Moving(t, Point2D(0, 12), Point2D(0, 9.5f));
        StaticCollisionLineSegment floor = Floor();
        o->SweepAgainstStaticLineSegment(floor, 0);
        ASSERT_EQ(o->results.GetLNSCount(), 1);
        const LNS_C& r = o->results.GetLNS(0);
        EXPECT_EQ(r.numberOfIntersectedPoints, c.points);
        // The lower end point (b) reaches the face first.
        EXPECT_NEAR(r.contactPoint[c.points - 1].x, -10.0f, 1e-3);
    }
}

TEST_F(NarrowPhaseTest, AFullRecordKeepsFourEntriesOverwritingTheLast) {
    TestActor t;
    CollisionFrame* f = t.AddFrame(0);
    f->SetBoundingRectangle(LudRect(10, -10, 10, -10), true);
    f->AddLineSegment(Point2D(10, -10), Point2D(4, -10), 1, true);
    f->AddLineSegment(Point2D(3, -10), Point2D(-3, -10), 2, true);
    f->AddLineSegment(Point2D(-4, -10), Point2D(-10, -10), 3, true);
    auto o = Moving(t, Point2D(0, 10.5f), Point2D(0, 9.5f));
    StaticCollisionLineSegment floor = Floor();
    o->SweepAgainstStaticLineSegment(floor, 0);
    ASSERT_EQ(o->results.GetLNSCount(), 1);
    const LNS_C& r = o->results.GetLNS(0);
    EXPECT_EQ(r.numberOfIntersectedPoints, 4);
    EXPECT_EQ(r.contactPoint[0].x, 10.0f);
    EXPECT_EQ(r.contactPoint[2].x, -4.0f);
    EXPECT_EQ(r.contactPoint[3].x, -10.0f);
    EXPECT_EQ(r.myLineSegmentUserId[3], 3);
}

TEST_F(NarrowPhaseTest, IdleObjectsReportCrossingsWithoutPenetration) {
    TestActor t;
    CollisionFrame* f = t.AddFrame(0);
    f->SetBoundingRectangle(LudRect(10, -10, 10, -10), true);
    f->AddLineSegment(Point2D(0, 10), Point2D(0, -10), 8, true);
    f->AddCircle(Point2D(0, 0), 3, 9, true);
    auto o = Moving(t, Point2D(50, 5), Point2D(50, 5));
    StaticCollisionLineSegment floor = Floor();
    o->TestIdleAgainstStaticLineSegment(floor, 2);
    ASSERT_EQ(o->results.GetLNSCount(), 1);
    const LNS_C& r = o->results.GetLNS(0);
    EXPECT_EQ(r.numberOfIntersectedPoints, 1);
    EXPECT_EQ(r.contactPoint[0], Point2D(50, 0));
    EXPECT_EQ(r.penetrationDistance, 0.0f);
    EXPECT_EQ(r.contactPosition, Point2D(50, 5));
    // The circle of radius 3 centred 5 above the floor does not reach it.
    EXPECT_EQ(r.myCircleUserId[0], kUnsetUserId);

    StaticCollisionCircle rock;
    rock.SetShape(Math::Circle2D(Point2D(55, 5), 3));
    o->TestIdleAgainstStaticCircle(rock, 2);
    ASSERT_EQ(o->results.GetCIRCount(), 1);
    EXPECT_EQ(o->results.GetCIR(0).numberOfIntersectedPoints, 2);
}

TEST_F(NarrowPhaseTest, CirclesMeetStaticShapesOnTheirWay) {
    TestActor t;
    CollisionFrame* f = t.AddFrame(0);
    f->SetBoundingRectangle(LudRect(5, -5, 5, -5), true);
    f->AddCircle(Point2D(0, 0), 5, 6, true);
    // A ball falling 20 units onto the floor from 12 above it: its lowest point reaches it after 7.
    auto ball = Moving(t, Point2D(0, 12), Point2D(0, -8));
    StaticCollisionLineSegment floor = Floor();
    ball->SweepAgainstStaticLineSegment(floor, 0);
    ASSERT_EQ(ball->results.GetLNSCount(), 1);
    EXPECT_NEAR(ball->results.GetLNS(0).contactPosition.y, 5.0f, 1e-3);
    EXPECT_EQ(ball->results.GetLNS(0).normal[0], Math::Vector2D(0, 1));
    EXPECT_EQ(ball->results.GetLNS(0).myCircleUserId[0], 6);

    // Radius 1 + 5 against a static circle 20 away: contact after 14 of 20 units.
    auto mover = Moving(t, Point2D(0, 0), Point2D(20, 0));
    StaticCollisionCircle rock;
    rock.SetShape(Math::Circle2D(Point2D(20, 0), 1));
    mover->SweepAgainstStaticCircle(rock, 0);
    ASSERT_EQ(mover->results.GetCIRCount(), 1);
    const CIR_C& r = mover->results.GetCIR(0);
    EXPECT_NEAR(r.contactPosition.x, 14.0f, 1e-3);
    EXPECT_NEAR(r.contactPoint[0].x, 19.0f, 1e-3);
    EXPECT_NEAR(r.normal[0].x, -1.0f, 1e-5);
    EXPECT_NEAR(r.penetrationDistance, 6.0f, 1e-3);
}

// The lowest world y of a box corner (half size h) at a pose, and whether a record holds a point at x.
float CornerY(Point2D position, float degrees, Point2D corner) {
    return (Math::Matrix3::Translation(position) * Math::Matrix3::Rotation(degrees) * corner).y;
}
bool HasPointAt(const LNS_C& r, float x) {
    for (int k = 0; k < r.numberOfIntersectedPoints; ++k) {
        if (std::fabs(r.contactPoint[k].x - x) < 0.05f && std::fabs(r.contactPoint[k].y) < 1e-3f) return true;
    }
    return false;
}

// A fall that ends exactly on the floor meets it there, the leading points on the face with no
// depth, from however high the fall started (the last step's travel reaching the face to the bit).
TEST_F(NarrowPhaseTest, AFallEndingExactlyOnTheFloorMeetsItThere) {
    TestActor feet;
    FeetActor(feet);
    auto box = Testing::MakeBoxActor(10.0f);
    const struct {
        const char* what;
        TestActor* actor;
        float from;
        int points;  // the box's sides meet the floor at its corners too
    } cases[] = {
        {"feet from 10 above", &feet, 20, 2},      {"feet from 5 above", &feet, 15, 2},
        {"feet from 1 above", &feet, 11, 2},       {"feet from half a unit above", &feet, 10.5f, 2},
        {"box from 5 above", box.get(), 15, 4},    {"box from half a unit above", box.get(), 10.5f, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto o = Moving(*c.actor, Point2D(0, c.from), Point2D(0, 10));
        StaticCollisionLineSegment floor = Floor();
        o->SweepAgainstStaticLineSegment(floor, 0);
        ASSERT_EQ(o->results.GetLNSCount(), 1);
        const LNS_C& r = o->results.GetLNS(0);
        EXPECT_EQ(r.contactPosition, Point2D(0, 10));
        EXPECT_EQ(r.penetrationDistance, 0.0f);
        EXPECT_EQ(r.numberOfIntersectedPoints, c.points);
        EXPECT_TRUE(HasPointAt(r, 10.0f));
        EXPECT_TRUE(HasPointAt(r, -10.0f));
    }
}

// A box coming down onto a circle's top ends its fall on it: under its middle the bottom side meets
// it at one point; under a corner the two sides that meet there both touch it.
TEST_F(NarrowPhaseTest, ABoxLandingOnACircleMeetsItWithTheSidesOverItsTop) {
    auto box = Testing::MakeBoxActor(10.0f);
    const struct {
        const char* what;
        float x;  // of the circle's top
        int points;
    } cases[] = {
        {"under the middle", 0, 1}, {"off the middle", 3, 1}, {"under the right corner", 10, 2},
        {"under the left corner", -10, 2},
    };
    for (const auto& c : cases) {
        for (const float from : {15.0f, 11.0f}) {
            SCOPED_TRACE(testing::Message() << c.what << ", from " << from);
            auto o = Moving(*box, Point2D(0, from), Point2D(0, 10));
            StaticCollisionCircle rock;
            rock.SetShape(Math::Circle2D(Point2D(c.x, -5), 5));
            o->SweepAgainstStaticCircle(rock, 0);
            ASSERT_EQ(o->results.GetCIRCount(), 1);
            const CIR_C& r = o->results.GetCIR(0);
            EXPECT_EQ(r.contactPosition, Point2D(0, 10));
            EXPECT_EQ(r.penetrationDistance, 0.0f);
            ASSERT_EQ(r.numberOfIntersectedPoints, c.points);
            for (int k = 0; k < c.points; ++k) {
                EXPECT_EQ(r.contactPoint[k], Point2D(c.x, 0)) << k;
                EXPECT_EQ(r.normal[k], Math::Vector2D(0, 1)) << k;
            }
        }
    }
}

// A box that the physics set down on the floor starts its next frame on the face only to within
// rounding, a hair behind it; pressed on into the floor it must still report its corners there,
// whatever its thickness, or it sinks through the one-sided face unseen.
TEST_F(NarrowPhaseTest, ABoxRestingOnTheFloorKeepsItsContactsAsItPressesIn) {
    auto box = Testing::MakeBoxActor(10.0f);
    struct Case {
        const char* name;
        Point2D from;
        float fromDegrees;
        Point2D to;
        float toDegrees;
        float thickness;
        bool leftCorner;  // the left corner is on the face too
    };
    const Case cases[] = {
        {"flat, no thickness", Point2D(0, 9.999985f), 0.0f, Point2D(0, 9.7f), 0.0f, 0.0f, true},
        {"flat, thickness 4", Point2D(0, 9.999985f), 0.0f, Point2D(0, 9.7f), 0.0f, 4.0f, true},
        // As a frame step leaves it after a one-corner landing: turning onto its right corner.
        {"tipping, no thickness", Point2D(-0.0000011f, 9.9999933f), -0.0000367f, Point2D(0.5420641f, 9.6119013f),
         -4.658721f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = std::make_unique<DynamicObject>();
        o->AddCollisionData(&box->actor, 0, 0);
        o->SetCollisionType(1);
        o->SetCollisionThickness(c.thickness);
        o->SetOldPosition(c.from);
        o->SetOldOrientation(c.fromDegrees);
        o->SetPosition(c.to);
        o->SetOrientation(c.toDegrees);
        o->Update();
        ASSERT_LT(CornerY(c.from, c.fromDegrees, Point2D(10, -10)), 0.0f) << "starts behind the face";
        StaticCollisionLineSegment floor = Floor(Point2D(-500, 0), Point2D(500, 0));
        o->SweepAgainstStaticLineSegment(floor, 0);
        ASSERT_EQ(o->results.GetLNSCount(), 1);
        const LNS_C& r = o->results.GetLNS(0);
        EXPECT_TRUE(HasPointAt(r, 10.0f)) << "the right corner";
        EXPECT_EQ(HasPointAt(r, -10.0f), c.leftCorner) << "the left corner";
        EXPECT_NEAR(r.contactPosition.y, c.from.y, 1e-4f) << "touching at the start of the frame";
        EXPECT_NEAR(r.penetrationDistance, -CornerY(c.to, c.toDegrees, Point2D(10, -10)), 1e-3f);
    }
}

// A box pivoting on its right corner, which touches the floor from the start of the step, while its
// left corner swings down through the face later in the same step: both corners are contacts, and
// the record's depth is the deeper one's, or the left corner ends the frame behind the face unseen.
TEST_F(NarrowPhaseTest, ACornerMeetingTheFaceLaterInTheStepIsKept) {
    auto box = Testing::MakeBoxActor(10.0f);
    const float fromDegrees = -1.108f, toDegrees = 0.33f;
    // The right corner starts a hair behind the face and is pressed 0.01 into it.
    const Point2D from(0, -CornerY(Point2D(), fromDegrees, Point2D(10, -10)) - 1e-5f);
    const Point2D to(0, -CornerY(Point2D(), toDegrees, Point2D(10, -10)) - 0.01f);
    const float leftStart = CornerY(from, fromDegrees, Point2D(-10, -10));
    const float leftEnd = CornerY(to, toDegrees, Point2D(-10, -10));
    ASSERT_GT(leftStart, 0.3f);
    ASSERT_LT(leftEnd, -0.1f);
    auto o = Moving(*box, from, to);
    o->SetOldOrientation(fromDegrees);
    o->SetOrientation(toDegrees);
    o->Update();
    ASSERT_EQ(o->steps, 1);
    StaticCollisionLineSegment floor = Floor(Point2D(-500, 0), Point2D(500, 0));
    o->SweepAgainstStaticLineSegment(floor, 0);
    ASSERT_EQ(o->results.GetLNSCount(), 1);
    const LNS_C& r = o->results.GetLNS(0);
    const float pivotX = (Math::Matrix3::Translation(from) * Math::Matrix3::Rotation(fromDegrees) * Point2D(10, -10)).x;
    EXPECT_TRUE(HasPointAt(r, pivotX)) << "the pivot";
    EXPECT_TRUE(HasPointAt(r, -10.0f)) << "the swinging corner";
    EXPECT_NEAR(r.contactPosition.y, from.y, 1e-4f) << "the record's moment is the earliest";
    EXPECT_NEAR(r.penetrationDistance, -leftEnd, 1e-3f);
}

// A box falling onto a floor at many speeds and angles, put back to its contact position whenever
// it touches, never ends a frame behind the floor.
TEST_F(NarrowPhaseTest, AFallingBoxNeverTunnelsThroughTheFloor) {
    auto box = Testing::MakeBoxActor(16);
    struct Case {
        float speed;
        float angleFromVertical;
        float turnPerFrame;
    };
    const Case cases[] = {{600, 0, 0}, {600, 40, 0}, {1200, 10, 0}, {3000, 0, 0}, {3000, 60, 0},
                          {6000, 25, 0}, {600, 0, 3}, {2400, 30, 5}, {12000, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " at " << c.angleFromVertical << " turning " << c.turnPerFrame);
        CollisionEngine engine;
        engine.Reset();
        engine.AddLayer();
        engine.SetLayerGrid(0, Point2D(-2000, -500), 6000, 2000, 100);
        auto* floor = new StaticCollisionLineSegment();
        floor->SetShape(Math::LineSegment2D(Point2D(-2000, 0), Point2D(4000, 0)));
        engine.AddObject(floor, 0, Point2D());
        auto* o = new DynamicObject();
        o->AddCollisionData(&box->actor, 0, 0);
        o->SetCanCollid(0, true);
        o->SetCollisionType(1);
        o->SetCollisionThickness(4);
        const uint32_t id = engine.AddObject(o, 0, Point2D(0, 300));
        o->ResetOldTransform();
        const float a = c.angleFromVertical * 0.017453292f;
        const Math::Vector2D velocity(std::sin(a) * c.speed, -std::cos(a) * c.speed);
        Point2D position(0, 300);
        float angle = 0;
        bool landed = false;
        for (int frame = 0; frame < 90; ++frame) {
            position += velocity * (1.0f / 60.0f);
            angle += c.turnPerFrame;
            engine.SetObjectPosition(id, position);
            engine.SetObjectOrientation(id, angle);
            engine.Update(1.0f / 60.0f);
            const CollisionResults& r = *engine.GetCollisionResults(id);
            if (r.GetLNSCount() > 0) {
                landed = true;
                position = r.GetLNS(0).contactPosition;
                angle = r.GetLNS(0).contactOrientation;
                engine.SetObjectPosition(id, position);
                engine.SetObjectOldPosition(id, position);
                engine.SetObjectOrientation(id, angle);
                engine.SetObjectOldOrientation(id, angle);
            }
            // The lowest corner of the box at its end-of-frame pose.
            float lowest = 1e9f;
            for (const auto& s : o->GetCurrentLineSegments()) lowest = std::min(lowest, std::min(s.a.y, s.b.y));
            if (r.GetLNSCount() > 0) {
                Math::Matrix3 pose = Math::Matrix3::Translation(position) * Math::Matrix3::Rotation(angle);
                lowest = 1e9f;
                for (const Point2D corner : {Point2D(16, 16), Point2D(-16, 16), Point2D(-16, -16), Point2D(16, -16)}) {
                    lowest = std::min(lowest, (pose * corner).y);
                }
            }
            ASSERT_GE(lowest, -0.01f) << "frame " << frame;
        }
        EXPECT_TRUE(landed);
    }
}

// The random sweeps' ball: a circle of radius 6 with its centre off the actor's origin.
void AddBallFrame(TestActor& actor) {
    CollisionFrame* ball = actor.AddFrame(0);
    ball->SetBoundingRectangle(LudRect(8, -8, 8, -8), true);
    ball->AddCircle(Point2D(2, -3), 6, 1, true);
}

// The reach a layer passes static segments over by: every segment at which a sweep finds a contact
// lies inside it, and a segment passed over leaves the object as a sweep that found nothing. Random
// moves and turns (few steps among them, so that a step travels and turns far), thicknesses, centres
// and segments near the path; a box of segments and a circle with its centre off the origin.
TEST_F(NarrowPhaseTest, AStaticSegmentOutsideTheSweepReachIsNeverMet) {
    TestActor boxActor;
    CollisionFrame* box = boxActor.AddFrame(0);
    box->SetBoundingRectangle(LudRect(10, -10, 10, -10), true);
    box->AddLineSegment(Point2D(10, -10), Point2D(-10, -10), 1, true);
    box->AddLineSegment(Point2D(10, 10), Point2D(10, -10), 2, true);
    box->AddLineSegment(Point2D(-10, 10), Point2D(10, 10), 3, true);
    box->AddLineSegment(Point2D(-10, -10), Point2D(-10, 10), 4, true);
    TestActor ballActor;
    AddBallFrame(ballActor);

    Uniform uniform{12345};
    int contacts = 0, passed = 0;
    for (int i = 0; i < 4000; ++i) {
        SCOPED_TRACE(i);
        MaximumInterpolationValue = i % 3 == 0 ? 2 : kDefaultMaximumInterpolationValue;
        TestActor& actor = i % 2 == 0 ? boxActor : ballActor;
        const Point2D from = uniform.Vector(-50, 50);
        const Point2D to = from + uniform.Vector(-25, 25);
        const float angle = uniform(-180, 180), turn = i % 5 == 0 ? 0.0f : uniform(-60, 60);
        const float thickness = uniform(0, 8);
        const Point2D centre = i % 4 == 0 ? uniform.Vector(-5, 5) : Point2D(0, 0);
        std::unique_ptr<DynamicObject> objects[2];
        for (auto& o : objects) {
            o = std::make_unique<DynamicObject>();
            o->AddCollisionData(&actor.actor, 0, 0);
            o->SetCollisionType(1);
            o->SetCollisionThickness(thickness);
            o->SetCenter(centre);
            o->SetOldPosition(from);
            o->SetOldOrientation(angle);
            o->SetPosition(to);
            o->SetOrientation(angle + turn);
            o->Update();
        }
        const Point2D near = from + (to - from) * uniform(0, 1);
        // Mostly about as far from the path as the object reaches, where a contact is closest to missed.
        const float bearing = uniform(0, 6.2831853f), distance = i % 4 == 0 ? uniform(0, 45) : uniform(6, 22);
        const Point2D a = near + Math::Vector2D(std::cos(bearing), std::sin(bearing)) * distance;
        const StaticCollisionLineSegment segment = Floor(a, a + uniform.Vector(-30, 30));
        StaticCollisionLineSegment swept = segment, checked = segment;

        objects[0]->SweepAgainstStaticLineSegment(swept, 0);
        LudRect reach{0, 0, 0, 0};
        if (!objects[1]->GetStaticSweepReach(reach)) continue;
        // As the layer's static pass does it: a segment out of reach leaves what a sweep that found
        // nothing leaves.
        if (objects[1]->OutOfStaticSweepReach(checked, reach)) objects[1]->PlaceAtStaticSweepEnd();
        else objects[1]->SweepAgainstStaticLineSegment(checked, 0);
        const Math::LineSegment2D& s = *segment.GetShape();
        const bool outside = std::max(s.a.x, s.b.x) < reach.left || std::min(s.a.x, s.b.x) > reach.right ||
                             std::max(s.a.y, s.b.y) < reach.bottom || std::min(s.a.y, s.b.y) > reach.top;
        const int found = objects[0]->results.GetLNSCount();
        contacts += found;
        passed += outside ? 1 : 0;
        if (outside) {
            EXPECT_EQ(found, 0);
        }
        ASSERT_EQ(objects[1]->results.GetLNSCount(), found);
        if (found) {
            const LNS_C& x = objects[0]->results.GetLNS(0);
            const LNS_C& y = objects[1]->results.GetLNS(0);
            EXPECT_EQ(x.numberOfIntersectedPoints, y.numberOfIntersectedPoints);
            EXPECT_EQ(x.contactPoint[0], y.contactPoint[0]);
            EXPECT_EQ(x.contactPosition, y.contactPosition);
            EXPECT_EQ(x.penetrationDistance, y.penetrationDistance);
        }
        EXPECT_EQ(objects[0]->interpolatedPosition, objects[1]->interpolatedPosition);
    }
    // Both kinds of case were met.
    EXPECT_GT(contacts, 100);
    EXPECT_GT(passed, 100);
}

// The end points of the object and of a fixed segment too far from the other's shapes (the fixed
// ones from the object's segments or circle) are passed over, the fixed ones before their motions
// relative to the object are worked out; the sweep leaves the object exactly as the sweep in full
// does (its stored form: records, positions and all). Random moves and turns (few steps among them, so that a step
// travels and turns far), thicknesses and centres, against long segments through and beside the
// path, whose ends lie far off, and short ones near it, both ways round.
TEST_F(NarrowPhaseTest, EndPointsPassedOverLeaveTheSweepAsInFull) {
    auto boxActor = Testing::MakeBoxActor(10);
    TestActor ballActor;
    AddBallFrame(ballActor);
    Uniform uniform{2024};
    // One segment for both sweeps: a copy would take an id of its own, which the records name.
    const auto sweptForm = [](const DynamicObject& prepared, StaticCollisionLineSegment& fixed, bool passOver) {
        Sweep::PassOverShapesOutOfReach = passOver;
        std::unique_ptr<DynamicObject> o(prepared.Clone());
        o->Update();
        o->SweepAgainstStaticLineSegment(fixed, 0);
        Sweep::PassOverShapesOutOfReach = true;
        Core::MemoryFile file;
        o->Save(file);
        return std::make_pair(CoreTesting::BytesOf(file),
                              o->results.GetLNSCount());
    };
    int contacts = 0;
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        MaximumInterpolationValue = i % 3 == 0 ? 2 : kDefaultMaximumInterpolationValue;
        TestActor& actor = i % 4 == 3 ? ballActor : *boxActor;
        const Point2D from = uniform.Vector(-50, 50);
        const Point2D to = from + uniform.Vector(-25, 25);
        const float angle = uniform(-180, 180), turn = i % 5 == 0 ? 0.0f : uniform(-60, 60);
        DynamicObject prepared;
        prepared.AddCollisionData(&actor.actor, 0, 0);
        prepared.SetCollisionType(1);
        prepared.SetCollisionThickness(uniform(0, 8));
        prepared.SetCenter(i % 4 == 0 ? uniform.Vector(-5, 5) : Point2D(0, 0));
        prepared.SetOldPosition(from);
        prepared.SetOldOrientation(angle);
        prepared.SetPosition(to);
        prepared.SetOrientation(angle + turn);
        // Through a point near the path, long (ends up to 400 away) or short, either way round.
        const float share = uniform(0, 1);
        const Point2D near = from + (to - from) * share + uniform.Vector(-15, 15);
        const float bearing = uniform(0, 6.2831853f);
        const Math::Vector2D along(std::cos(bearing), std::sin(bearing));
        const float before = i % 3 == 2 ? uniform(0, 20) : uniform(30, 400);
        const float after = i % 3 == 2 ? uniform(0, 20) : uniform(30, 400);
        StaticCollisionLineSegment fixed = Floor(near - along * before, near + along * after);
        const auto full = sweptForm(prepared, fixed, false);
        const auto passing = sweptForm(prepared, fixed, true);
        ASSERT_EQ(passing.first, full.first);
        contacts += full.second;
    }
    EXPECT_GT(contacts, 500);
}

}  // namespace
}  // namespace Collision2D
