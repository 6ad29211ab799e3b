// Moves that no sweep sees (the physics position pass places bodies directly): one that would carry
// an object past the reach of a one-sided static segment, where the next sweep no longer touches
// it and the object falls through, is shortened; every other move is left as it was asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "collision/Collision_Engine.h"
#include "core/Core_File.h"
#include "collision/tests/Collision_TestActors.h"

namespace Collision2D {
namespace {

using Math::Point2D;

constexpr float kHalf = 8.0f;       // box half size and circle radius
constexpr float kThickness = 4.0f;  // how far behind a face a point still touches it

std::unique_ptr<Testing::TestActor> MakeCircleActor(float r) {
    auto t = std::make_unique<Testing::TestActor>();
    CollisionFrame* f = t->AddFrame(0);
    f->SetBoundingRectangle(LudRect(r, -r, r, -r), true);
    f->AddCircle(Point2D(0.0f, 0.0f), r, 1, true);
    return t;
}

// A floor of one-sided segments (solid below): flat from x -100 to 0, then up to a peak at (20, 6)
// and down to (40, 0); a platform at y 100 from x -100 to 100, which bodies below pass up through.
class UnsweptMoveTest : public testing::Test {
protected:
    void SetUp() override {
        engine.Reset();
        engine.AddLayer();
        engine.SetLayerGrid(0, Point2D(-200, -200), 400, 400, 50);
        const Point2D floor[] = {Point2D(-100, 0), Point2D(0, 0), Point2D(20, 6), Point2D(40, 0)};
        for (int i = 0; i + 1 < 4; ++i) AddSegment(floor[i], floor[i + 1]);
        AddSegment(Point2D(-100, 100), Point2D(100, 100));
    }
    void TearDown() override { engine.Reset(); }

    void AddSegment(Point2D a, Point2D b) {
        auto* s = new StaticCollisionLineSegment();
        s->SetShape(Math::LineSegment2D(a, b));
        ASSERT_NE(engine.AddObject(s, 0, Point2D()), 0u);
    }
    uint32_t Add(bool circle, Point2D at, float degrees) {
        auto* o = new DynamicObject();
        o->AddCollisionData(circle ? &circleActor->actor : &boxActor->actor, 0, 0);
        o->SetCanCollid(0, true);
        o->SetCollisionType(1);
        o->SetCollisionThickness(kThickness);
        const uint32_t id = engine.AddObject(o, 0, at);
        engine.SetObjectOrientation(id, degrees);
        o->ResetOldTransform();
        engine.Update(1.0f / 60.0f);  // the object takes its shapes at rest
        return id;
    }
    // How far the object's lowest point lies below y = 0 of the flat floor (circles and boxes).
    float BelowFloor(uint32_t id) const {
        const DynamicObject& o = *engine.GetDynamicObject(id);
        float lowest = 1e9f;
        for (const auto& s : o.GetCurrentLineSegments()) lowest = std::min({lowest, s.a.y, s.b.y});
        for (const auto& c : o.GetCurrentCircles()) lowest = std::min(lowest, c.centre.y - c.radius);
        return -lowest;
    }

    // The position pass places the object: its next frame starts there.
    void Place(uint32_t id, Point2D to, float degrees) {
        engine.SetObjectOldPosition(id, to);
        engine.SetObjectPosition(id, to);
        engine.SetObjectOldOrientation(id, degrees);
        engine.SetObjectOrientation(id, degrees);
        engine.Update(1.0f / 60.0f);
    }
    // Whether a fall of 2 from where the object stands records a contact with a static segment.
    bool MeetsTheFloorFalling(uint32_t id) {
        const DynamicObject& o = *engine.GetDynamicObject(id);
        engine.SetObjectPosition(id, o.GetStoredPosition() + o.GetCenter() - Math::Vector2D(0.0f, 2.0f));
        engine.Update(1.0f / 60.0f);
        const CollisionResults* results = engine.GetCollisionResults(id);
        return results && results->GetLNSCount() > 0;
    }

    std::unique_ptr<Testing::TestActor> boxActor = Testing::MakeBoxActor(kHalf);
    std::unique_ptr<Testing::TestActor> circleActor = MakeCircleActor(kHalf);
    CollisionEngine engine;
};

TEST_F(UnsweptMoveTest, MovesPastAFacesReachAreShortenedOthersAreLeft) {
    struct Case {
        const char* name;
        bool circle;
        Point2D from;
        float fromDegrees;
        Point2D to;
        float toDegrees;
        bool shortened;
    };
    const Case cases[] = {
        // The two bodies that left the rain scene: circles a hair clear of the floor pushed into it
        // by more than their thickness, on a face and on the floor's peak.
        {"circle clear of a face pushed 6 in", true, Point2D(-50, 8.05f), 0, Point2D(-50, 2.05f), 0, true},
        {"circle clear of the peak pushed 5 in", true, Point2D(20, 14.1f), 0, Point2D(20, 9.1f), 0, true},
        // Past the floor's last end point (40, 0), the circle reaches it from beside the face.
        {"circle past the floor's end pushed 5 onto its end point", true, Point2D(42, 10.05f), 0, Point2D(42, 2.0f),
         0, true},
        {"box clear of a face pushed 6 in", false, Point2D(-50, 8.1f), 0, Point2D(-51, 2.1f), 0, true},
        // Its corner exactly over the end of the floor, the other one beyond it.
        {"box with a corner over the floor's end pushed 6 in", false, Point2D(-108, 8.1f), 0, Point2D(-108, 2.1f), 0,
         true},
        // A corner turned 4.8 in: the sides it ends cross the face, but no sweep meets a corner
        // past the reach (the rain scene's boxes left through its walls so).
        {"box turned in onto a corner", false, Point2D(-50, 8.0f), 0, Point2D(-50, 6.5f), 45, true},
        // A corner carried from over the flat face into the rising one, 4.9 behind that.
        {"box corner carried into the next face", false, Point2D(-1, 11.814f), 45, Point2D(2, 6.814f), 45, true},
        {"box corner carried into the next face within the reach", false, Point2D(-1, 11.814f), 45,
         Point2D(1, 10.814f), 45, false},
        {"circle pushed in within its thickness", true, Point2D(-50, 8.05f), 0, Point2D(-50, 5.0f), 0, false},
        {"box resting on a face, pushed in by 3", false, Point2D(-50, 8.0f), 0, Point2D(-50, 5.0f), 0, false},
        {"box sliding over the peak", false, Point2D(14, 14.2f), 0, Point2D(26, 14.2f), 0, false},
        {"box pushed apart from the floor", false, Point2D(-50, 7.0f), 0, Point2D(-50, 20.0f), 0, false},
        {"box already past the reach, pushed 1 more", false, Point2D(-50, 2.0f), 0, Point2D(-50, 1.0f), 0, false},
        {"box below the platform pushed up through it", false, Point2D(-50, 95.0f), 0, Point2D(-50, 110.0f), 0,
         false},
    };
    for (const Case& c : cases) {
        engine.Reset();
        SetUp();
        const uint32_t id = Add(c.circle, c.from, c.fromDegrees);
        Point2D to = c.to;
        float degrees = c.toDegrees;
        EXPECT_EQ(engine.LimitUnsweptMove(id, to, degrees), c.shortened) << c.name;
        if (!c.shortened) {
            EXPECT_EQ(to, c.to) << c.name;
            EXPECT_EQ(degrees, c.toDegrees) << c.name;
            continue;
        }
        // Shortened along the move, to where the sweep still touches what the object reached.
        const Math::Vector2D asked = c.to - c.from, kept = to - c.from;
        const float part = asked.Length() > 0.0f ? kept.Length() / asked.Length()
                                                 : (degrees - c.fromDegrees) / (c.toDegrees - c.fromDegrees);
        EXPECT_GT(part, 0.0f) << c.name;
        EXPECT_LT(part, 1.0f) << c.name;
        EXPECT_NEAR(kept.x * asked.y - kept.y * asked.x, 0.0f, 1e-3f) << c.name << ": off the move's line";
    }
}

// The move is judged where the object's shapes are, which its stored position (the world position
// of its pivot less the centre offset) may lie far from: a circle on the pivot, pushed into the
// floor past its reach, is shortened, and one pushed within it is left, whatever the offset.
TEST_F(UnsweptMoveTest, AMoveIsJudgedWhereTheShapesAreWhateverTheCentre) {
    const Point2D centres[] = {Point2D(0, 0), Point2D(0, 180), Point2D(-150, -120), Point2D(160, 0)};
    for (const Point2D& centre : centres) {
        Testing::TestActor onThePivot;
        CollisionFrame* f = onThePivot.AddFrame(0);
        f->SetBoundingRectangle(LudRect(centre.y + kHalf, centre.x - kHalf, centre.x + kHalf, centre.y - kHalf), true);
        f->AddCircle(centre, kHalf, 1, true);
        for (const bool far : {false, true}) {
            engine.Reset();
            SetUp();
            auto* o = new DynamicObject();
            o->AddCollisionData(&onThePivot.actor, 0, 0);
            o->SetCanCollid(0, true);
            o->SetCollisionType(1);
            o->SetCollisionThickness(kThickness);
            const uint32_t id = engine.AddObject(o, 0, Point2D());
            engine.SetObjectCenter(id, centre);
            engine.SetObjectPosition(id, Point2D(-50, 8.05f));
            engine.SetObjectOrientation(id, 30.0f);
            o->ResetOldTransform();
            engine.Update(1.0f / 60.0f);
            ASSERT_NEAR(o->GetCurrentCircles()[0].centre.y, 8.05f, 1e-3f);
            const Point2D to(-50, far ? 2.05f : 5.0f);
            Point2D asked = to;
            float degrees = 30.0f;
            EXPECT_EQ(engine.LimitUnsweptMove(id, asked, degrees), far) << centre.x << ", " << centre.y;
            if (!far) {
                EXPECT_EQ(asked, to);
            }
        }
    }
}

// What the shortening is for: after the pushed move the object falls on with a sweep, and the sweep
// must meet the floor. Moved as asked, its lowest point would lie past the floor's reach, and it
// would fall through.
TEST_F(UnsweptMoveTest, AShortenedMoveLeavesTheFloorWhereTheNextSweepMeetsIt) {
    for (const bool circle : {true, false}) {
        engine.Reset();
        SetUp();
        const uint32_t id = Add(circle, Point2D(-50, 8.05f), 0);
        Point2D to(-50, 2.05f);
        float degrees = 0.0f;
        ASSERT_TRUE(engine.LimitUnsweptMove(id, to, degrees));
        Place(id, to, degrees);
        EXPECT_LE(BelowFloor(id), 0.5f * kThickness + 1e-3f) << circle;
        EXPECT_TRUE(MeetsTheFloorFalling(id)) << (circle ? "circle" : "box") << " fell through the floor";
    }
}

// A box's corner turned past the reach: placed as asked, the next sweep meets no face and the box
// falls through; shortened, the sweep meets it.
TEST_F(UnsweptMoveTest, ABoxCornerTurnedPastTheReachFallsThroughUnlessShortened) {
    struct Case {
        const char* name;
        Point2D from;
        float fromDegrees;
        Point2D to;
        float toDegrees;
    };
    const Case cases[] = {
        {"turned onto a corner", Point2D(-50, 8.0f), 0, Point2D(-50, 6.5f), 45},
        {"turned onto a corner, sliding", Point2D(-50, 8.0f), 0, Point2D(-48, 6.5f), 45},
    };
    for (const Case& c : cases) {
        for (const bool shortened : {false, true}) {
            engine.Reset();
            SetUp();
            const uint32_t id = Add(false, c.from, c.fromDegrees);
            Point2D to = c.to;
            float degrees = c.toDegrees;
            if (shortened) {
                EXPECT_TRUE(engine.LimitUnsweptMove(id, to, degrees)) << c.name;
            }
            Place(id, to, degrees);
            EXPECT_EQ(MeetsTheFloorFalling(id), shortened) << c.name << (shortened ? ", shortened" : ", as asked");
        }
    }
}

// Whichever side of a box a face meets, its two corners there count: a box pushed 5.9 into a face
// apart from the floor (solid below, above, left, right) is shortened.
TEST_F(UnsweptMoveTest, EveryCornerOfABoxCountsWhicheverSideMeetsTheFace) {
    struct Case {
        const char* name;
        Point2D a, b;  // the face, solid on the right going from a to b
        Point2D from, to;
    };
    const Case cases[] = {
        {"a floor", Point2D(120, -150), Point2D(160, -150), Point2D(140, -141.9f), Point2D(140, -147.9f)},
        {"a ceiling", Point2D(160, -100), Point2D(120, -100), Point2D(140, -108.1f), Point2D(140, -102.1f)},
        {"a wall on the right", Point2D(150, -180), Point2D(150, -120), Point2D(141.9f, -150), Point2D(147.9f, -150)},
        {"a wall on the left", Point2D(130, -120), Point2D(130, -180), Point2D(138.1f, -150), Point2D(132.1f, -150)},
    };
    for (const Case& c : cases) {
        engine.Reset();
        SetUp();
        AddSegment(c.a, c.b);
        const uint32_t id = Add(false, c.from, 0);
        Point2D to = c.to;
        float degrees = 0.0f;
        EXPECT_TRUE(engine.LimitUnsweptMove(id, to, degrees)) << c.name;
    }
}

// A shape with a point at infinity (a tail along its bottom side) is judged by its other points all
// the same: the infinite one lies over no face, and a box pushed into the floor is shortened.
TEST_F(UnsweptMoveTest, APointAtInfinityLeavesTheOtherPointsJudged) {
    const float inf = std::numeric_limits<float>::infinity();
    for (const bool tail : {false, true}) {
        Testing::TestActor tailed;
        CollisionFrame* f = tailed.AddFrame(0);
        f->SetBoundingRectangle(LudRect(kHalf, -kHalf, kHalf, -kHalf), true);
        const Point2D corners[] = {Point2D(kHalf, -kHalf), Point2D(-kHalf, -kHalf), Point2D(-kHalf, kHalf),
                                   Point2D(kHalf, kHalf)};
        for (int i = 0; i < 4; ++i) f->AddLineSegment(corners[i], corners[(i + 1) % 4], i + 1, true);
        if (tail) f->AddLineSegment(Point2D(inf, -kHalf), Point2D(kHalf, -kHalf), 5, true);
        engine.Reset();
        SetUp();
        auto* o = new DynamicObject();
        o->AddCollisionData(&tailed.actor, 0, 0);
        o->SetCanCollid(0, true);
        o->SetCollisionType(1);
        o->SetCollisionThickness(kThickness);
        const uint32_t id = engine.AddObject(o, 0, Point2D(-50, 8.1f));
        o->ResetOldTransform();
        engine.Update(1.0f / 60.0f);
        Point2D to(-51, 2.1f);
        float degrees = 0.0f;
        EXPECT_TRUE(engine.LimitUnsweptMove(id, to, degrees)) << (tail ? "with" : "without") << " the tail";
    }
}

// The floor's peak (20, 6) ends two faces: a box lowered onto it takes it inside, which neither face
// sees from the box's corners (they stay within the reach of the slopes).
TEST_F(UnsweptMoveTest, AFacesEndPointTakenInsidePastTheReachIsSeenWhereverTheFacesMeet) {
    struct Case {
        const char* name;
        Point2D to;
        bool shortened;
    };
    const Case cases[] = {
        {"the peak 10 inside", Point2D(20, 8.0f), true},
        {"the peak 3 inside", Point2D(20, 11.0f), false},
    };
    for (const Case& c : cases) {
        engine.Reset();
        SetUp();
        const uint32_t id = Add(false, Point2D(20, 14.2f), 0);
        Point2D to = c.to;
        float degrees = 0.0f;
        EXPECT_EQ(engine.LimitUnsweptMove(id, to, degrees), c.shortened) << c.name;
    }
}

// A face is judged by its shape at the time of the move: one turned round (its solid side up, the
// circle already past its reach) no longer shortens the push that the face as it was did, whether
// it was reshaped in place or another took its place. The face lies apart, below the floor.
TEST_F(UnsweptMoveTest, AFaceIsJudgedByItsShapeAtTheTimeOfTheMove) {
    enum class Change { None, TurnedInPlace, Replaced };
    struct Case {
        const char* name;
        Change change;
        bool shortened;
    };
    const Case cases[] = {
        {"left as it was", Change::None, true},
        {"turned round in place", Change::TurnedInPlace, false},
        {"removed, a turned one added", Change::Replaced, false},
    };
    const Math::LineSegment2D turned(Point2D(-40, -150), Point2D(-60, -150));
    for (const Case& c : cases) {
        engine.Reset();
        SetUp();
        auto* face = new StaticCollisionLineSegment();
        face->SetShape(Math::LineSegment2D(Point2D(-60, -150), Point2D(-40, -150)));
        const uint32_t faceId = engine.AddObject(face, 0, Point2D());
        ASSERT_NE(faceId, 0u);
        const uint32_t id = Add(true, Point2D(-50, -141.95f), 0);
        const auto limited = [&] {
            Point2D to(-50, -147.95f);
            float degrees = 0.0f;
            return engine.LimitUnsweptMove(id, to, degrees);
        };
        ASSERT_TRUE(limited()) << c.name;  // the face as it was, looked at once
        if (c.change == Change::TurnedInPlace) engine.GetStaticLineSegment(faceId)->SetShape(turned);
        if (c.change == Change::Replaced) {
            engine.RemoveObject(faceId);
            auto* other = new StaticCollisionLineSegment();
            other->SetShape(turned);
            ASSERT_NE(engine.AddObject(other, 0, Point2D()), 0u);
        }
        EXPECT_EQ(limited(), c.shortened) << c.name;
    }
}

// A loaded object given its actor again has its moves limited as the saved one has, before any step:
// the limit reads the frame's chosen shapes, which the stored form does not hold.
TEST_F(UnsweptMoveTest, ALoadedObjectIsLimitedAsTheSavedOneBeforeAnyStep) {
    for (const bool circle : {false, true}) {
        SCOPED_TRACE(circle ? "circle" : "box");
        engine.Reset();
        SetUp();
        const uint32_t id = Add(circle, Point2D(-50, 8.1f), 0);
        const auto limited = [&](Point2D& to, float& degrees) {
            to = Point2D(-51, 2.1f);
            degrees = 0.0f;
            return engine.LimitUnsweptMove(id, to, degrees);
        };
        Point2D saved;
        float savedDegrees = 0.0f;
        ASSERT_TRUE(limited(saved, savedDegrees));
        Core::MemoryFile file;
        engine.Save(file);
        engine.Reset();
        Core::MemoryFile in(file.GetData(), file.GetSize());
        engine.Load(in);
        ASSERT_FALSE(in.Failed());
        engine.GetDynamicObject(id)->AttachLoadedActor(circle ? &circleActor->actor : &boxActor->actor);
        Point2D to;
        float degrees = 0.0f;
        EXPECT_TRUE(limited(to, degrees));
        EXPECT_EQ(to, saved);
        EXPECT_EQ(degrees, savedDegrees);
    }
}

}  // namespace
}  // namespace Collision2D
