#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/tests/Collision_TestActors.h"
#include "collision/tests/Collision_TestForms.h"
#include "collision/tests/Collision_TestObjects.h"
#include "core/Core_File.h"

namespace Collision2D {
namespace {

using Math::Point2D;
using Testing::MakeBoxActor;
using Testing::TestActor;

class DynamicObjectTest : public testing::Test {
protected:
    void TearDown() override { MaximumInterpolationValue = kDefaultMaximumInterpolationValue; }
};

TEST_F(DynamicObjectTest, DefaultsAndFilters) {
    DynamicObject o;
    EXPECT_EQ(o.GetKind(), KindDynamicObject);
    EXPECT_EQ(o.steps, 10);
    EXPECT_EQ(o.GetCandidateCapacity(), 5);
    EXPECT_TRUE(o.GetBoundingRectangleCheckingTileMap());
    EXPECT_EQ(o.currentRectangle, LudRect(0, 0, 1, 1));
    for (int z = 0; z < 256; ++z) EXPECT_FALSE(o.GetCanCollid(static_cast<uint8_t>(z)));
    o.SetCanCollid(0, true);
    EXPECT_TRUE(o.GetCanCollid(0));
    EXPECT_FALSE(o.GetCanCollid(1));
    o.SetCanCollid(255, true);
    EXPECT_FALSE(o.GetCanCollid(255));
    const struct {
        uint8_t in, stored;
    } zs[] = {{255, 254}, {254, 254}, {0, 0}, {17, 17}};
    for (const auto& z : zs) {
        o.SetZCollision(z.in);
        EXPECT_EQ(o.GetZCollision(), z.stored);
    }
}

TEST_F(DynamicObjectTest, PositionIsStoredMinusTheCentre) {
    DynamicObject o;
    o.SetCenter(Point2D(2, 3));
    o.SetPosition(Point2D(10, 20));
    EXPECT_EQ(o.GetStoredPosition(), Point2D(8, 17));
    o.SetOldPosition(Point2D(1, 1));
    o.SetCenter(Point2D(0, 0));
    EXPECT_EQ(o.GetStoredPosition(), Point2D(10, 20));
    EXPECT_EQ(o.GetStoredOldPosition(), Point2D(-1, -2));
}

TEST_F(DynamicObjectTest, WorldRectangleTurnsAboutTheLocalOrigin) {
    const LudRect local(10, -5, 5, -10);
    LudRect out;
    WorldRectangle(local, out, 100, 50, 90);
    EXPECT_NEAR(out.top, 55, 1e-4);
    EXPECT_NEAR(out.left, 90, 1e-4);
    EXPECT_NEAR(out.right, 110, 1e-4);
    EXPECT_NEAR(out.bottom, 45, 1e-4);
    // A whole turn and none leave the rectangle unturned, to the bit: at the origin a turn by the
    // sine of 360 degrees (not quite 0 in floats) would show.
    const struct {
        float x, y, angle;
        LudRect expected;
    } unturned[] = {
        {100, 50, 360, LudRect(60, 95, 105, 40)},
        {100, 50, 0, LudRect(60, 95, 105, 40)},
        {0, 0, 360, local},
        {0, 0, 0, local},
    };
    for (const auto& c : unturned) {
        SCOPED_TRACE(testing::Message() << c.angle << " degrees at " << c.x << ", " << c.y);
        WorldRectangle(local, out, c.x, c.y, c.angle);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(DynamicObjectTest, AddCollisionDataSizesWorldListsForTheLargestFrame) {
    TestActor t;
    CollisionFrame* small = t.AddFrame(0);
    small->SetBoundingRectangle(LudRect(5, -5, 5, -5), true);
    small->AddLineSegment(Point2D(0, 0), Point2D(1, 0), 1, true);
    CollisionFrame* big = t.AddFrame(1);
    big->SetBoundingRectangle(LudRect(9, -9, 9, -9), true);
    for (int i = 0; i < 3; ++i) big->AddLineSegment(Point2D(0, 0), Point2D(1, static_cast<float>(i)), i, true);
    big->AddCircle(Point2D(0, 0), 1, 1, true);
    CollisionFrame* circles = t.AddFrame(1);
    circles->AddCircle(Point2D(0, 0), 1, 1, true);
    circles->AddCircle(Point2D(1, 0), 1, 2, true);

    DynamicObject o;
    o.AddCollisionData(&t.actor, 0, 0);
    EXPECT_EQ(o.GetCurrentCollisionFrame(), small);
    EXPECT_EQ(o.currentRectangle, LudRect(5, -5, 5, -5));
    EXPECT_EQ(o.GetOldLineSegments().size(), 3u);
    EXPECT_EQ(o.GetCurrentLineSegments().size(), 3u);
    EXPECT_EQ(o.GetWorkLineSegments().size(), 3u);
    EXPECT_EQ(o.GetCurrentCircles().size(), 2u);
    EXPECT_EQ(o.GetWorkCircles().size(), 2u);
    EXPECT_TRUE(o.GetCurrentHotSpots().empty());
    // Appending again doubles the storage; replacing the actor does not.
    o.AddCollisionData(&t.actor, 0, 0);
    EXPECT_EQ(o.GetCurrentLineSegments().size(), 6u);
    o.SetCollisionActor(&t.actor, 0, 0);
    o.SetCollisionActor(&t.actor, 1, 0);
    EXPECT_EQ(o.GetCurrentLineSegments().size(), 3u);
    EXPECT_EQ(o.GetCurrentCollisionFrame(), big);
    // Indices that name no frame leave the object without one.
    o.AddCollisionData(&t.actor, 5, 0);
    EXPECT_EQ(o.GetCurrentCollisionFrame(), nullptr);
}

struct StepCase {
    const char* name;
    Math::Vector2D move;
    float turn;
    int steps;
    bool moved;
};

TEST_F(DynamicObjectTest, UpdateSplitsTheMotionIntoSteps) {
    auto t = MakeBoxActor();
    const StepCase cases[] = {
        {"still", {0, 0}, 0, 1, false},        {"0.4 units", {0.4f, 0}, 0, 1, true},
        {"1.6 units", {0, -1.6f}, 0, 2, true}, {"19.6 units", {19.6f, 0}, 0, 20, true},
        // Half a unit rounds up: 2.5 units are three steps, just under them two.
        {"2.5 units", {2.5f, 0}, 0, 3, true},  {"2.4375 units", {0, 2.4375f}, 0, 2, true},
        {"25 units", {15, 20}, 0, 20, true},   {"30 degrees", {0, 0}, 30, 20, true},
        {"2.4 degrees", {0, 0}, -2.4f, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicObject o;
        o.AddCollisionData(&t->actor, 0, 0);
        o.SetOldPosition(Point2D(100, 100));
        o.SetPosition(Point2D(100, 100) + c.move);
        o.SetOldOrientation(10);
        o.SetOrientation(10 + c.turn);
        o.Update();
        EXPECT_EQ(o.steps, c.steps);
        EXPECT_EQ(o.moved != 0, c.moved);
        EXPECT_FLOAT_EQ(o.GetStepDisplacement().x, o.GetDisplacement().x / static_cast<float>(c.steps));
        EXPECT_FLOAT_EQ(o.GetStepRotation(), c.turn / static_cast<float>(c.steps));
    }
    // A smaller bound caps the steps.
    MaximumInterpolationValue = 4;
    DynamicObject o;
    o.AddCollisionData(&t->actor, 0, 0);
    o.SetPosition(Point2D(50, 0));
    o.Update();
    EXPECT_EQ(o.steps, 4);
}

TEST_F(DynamicObjectTest, UpdateBuildsRectanglesAndWorldShapesOfBothPoses) {
    auto t = MakeBoxActor(10);
    DynamicObject o;
    o.AddCollisionData(&t->actor, 0, 0);
    o.SetOldPosition(Point2D(0, 0));
    o.SetPosition(Point2D(30, 0));
    o.SetOrientation(90);
    o.Update();
    EXPECT_EQ(o.previousRectangle, LudRect(10, -10, 10, -10));
    EXPECT_NEAR(o.currentRectangle.left, 20, 1e-4);
    EXPECT_NEAR(o.currentRectangle.right, 40, 1e-4);
    EXPECT_NEAR(o.sweptRectangle.left, -10, 1e-4);
    EXPECT_NEAR(o.sweptRectangle.right, 40, 1e-4);
    // The bottom side (10, -10)-(-10, -10) turned by 90 degrees about the origin, then moved.
    EXPECT_EQ(o.GetOldLineSegments()[0].a, Point2D(10, -10));
    EXPECT_NEAR(o.GetCurrentLineSegments()[0].a.x, 40, 1e-4);
    EXPECT_NEAR(o.GetCurrentLineSegments()[0].a.y, 10, 1e-4);
    EXPECT_EQ(o.GetCandidateCount(), 0);
}

TEST_F(DynamicObjectTest, FlipFlagsChooseOneVariantForShapesAndRectangle) {
    TestActor t;
    CollisionFrame* f = t.AddFrame(0);
    f->SetBoundingRectangle(LudRect(30, -5, 15, 0), true);
    f->AddLineSegment(Point2D(1, 2), Point2D(3, 4), 1, true);
    f->AddHotSpot(Point2D(2, 3), true);
    DynamicObject o;
    o.AddCollisionData(&t.actor, 0, 0);
    o.SetCurrentCollisionFrame(0, 0, true, true);
    o.Update();
    EXPECT_EQ(o.GetBoundingRectangle(), LudRect(0, -15, 5, -30));
    EXPECT_EQ(o.GetSelectedLineSegments()[0], &f->GetLineSegments()[0]->variants[HVFlip]);
    EXPECT_EQ(o.GetCurrentHotSpot(0), Point2D(-2, -3));
    EXPECT_EQ(o.GetCurrentHotSpot(1), Point2D(0, 0));
    // The index is taken as a byte: 256 reads entry 0.
    EXPECT_EQ(o.GetCurrentHotSpot(256), Point2D(-2, -3));
}

TEST_F(DynamicObjectTest, WithoutAFrameUpdateLeavesResultsAndCandidates) {
    auto t = MakeBoxActor();
    DynamicObject o;
    o.AddCollisionData(&t->actor, 0, 0);
    o.Update();
    o.AddCandidate(3);
    o.results.NextLNS();
    o.SetCurrentCollisionFrame(0, 7, false, false);
    o.Update();
    EXPECT_EQ(o.GetCurrentCollisionFrame(), nullptr);
    EXPECT_EQ(o.GetCandidateCount(), 1);
    EXPECT_EQ(o.results.GetLNSCount(), 1);
}

TEST_F(DynamicObjectTest, CandidatesAreUniqueAndGrowByFive) {
    DynamicObject o;
    for (int32_t i : {4, 9, 4, 2}) o.AddCandidate(i);
    EXPECT_EQ(o.GetCandidateCount(), 3);
    // Four entries still leave a free one; the fifth distinct one grows the capacity.
    DynamicObject p;
    for (int32_t i = 1; i <= 4; ++i) p.AddCandidate(i);
    EXPECT_EQ(p.GetCandidateCapacity(), 5);
    p.AddCandidate(5);
    EXPECT_EQ(p.GetCandidateCapacity(), 10);
    const int32_t expected[] = {1, 2, 3, 4, 5};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(p.GetCandidate(i), expected[i]);
}

TEST_F(DynamicObjectTest, CopyKeepsSettingsButNotIdentityOrRecords) {
    auto t = MakeBoxActor();
    DynamicObject o;
    int owner = 0;
    o.SetOwner(&owner);
    o.AddCollisionData(&t->actor, 0, 0);
    o.index = 12;
    o.SetCurrentCollisionFrame(0, 0, true, false);
    o.SetCanCollid(3, true);
    o.AddCandidate(6);
    o.results.NextBRECT();
    o.SetCollisionThickness(4);
    o.SetCenter(Math::Point2D(3.0f, -2.0f));
    std::unique_ptr<DynamicObject> copy(o.Clone());
    EXPECT_EQ(copy->GetCenter(), o.GetCenter()) << "a copy turns about another centre than its original";
    EXPECT_EQ(copy->index, 0);
    EXPECT_EQ(copy->GetKind(), KindDynamicObject);
    EXPECT_EQ(copy->GetOwner(), &owner);
    EXPECT_FALSE(copy->results.HasRecords());
    EXPECT_TRUE(copy->GetCanCollid(3));
    EXPECT_EQ(copy->GetCandidate(0), 6);
    EXPECT_EQ(copy->GetHorizontalFlip(), 1);
    EXPECT_EQ(copy->thickness, 4.0f);
    EXPECT_EQ(copy->GetCurrentLineSegments().size(), 4u);
    EXPECT_NE(copy->GetCurrentLineSegments().data(), o.GetCurrentLineSegments().data());
}

DynamicObject Configured(TestActor& t) {
    DynamicObject o;
    o.AddCollisionData(&t.actor, 0, 0);
    o.index = 3;
    o.SetZCollision(7);
    o.SetPosition(Point2D(12.5f, -3));
    o.SetOrientation(33);
    o.Update();
    o.SetCanCollid(0, true);
    o.SetCanCollid(254, true);
    for (int32_t c : {8, 2, 5}) o.AddCandidate(c);
    o.SetCollisionType(1);
    o.SetCollisionThickness(4);
    o.results.NextLNS();
    o.reservedValue = 1.25f;
    return o;
}

std::vector<uint8_t> Stored(const DynamicObject& o) {
    Core::MemoryFile file;
    o.Save(file);
    return CoreTesting::BytesOf(file);
}

// Byte offsets of the stored form.
constexpr size_t kInterpolationAt = 12;
constexpr size_t kSelectionsAt = 90;
constexpr size_t kCapacityAt = 396;

TEST_F(DynamicObjectTest, StoredFormRoundTripsBitForBit) {
    auto t = MakeBoxActor();
    const DynamicObject o = Configured(*t);
    const std::vector<uint8_t> bytes = Stored(o);
    int32_t capacity, count, first;
    std::memcpy(&capacity, bytes.data() + kCapacityAt, 4);
    std::memcpy(&count, bytes.data() + kCapacityAt + 4, 4);
    std::memcpy(&first, bytes.data() + kCapacityAt + 8, 4);
    EXPECT_EQ(capacity, 5);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(first, 8);
    MaximumInterpolationValue = 10;
    const std::vector<uint8_t> withTen = Stored(o);
    MaximumInterpolationValue = kDefaultMaximumInterpolationValue;

    Core::MemoryFile in(withTen.data(), static_cast<int32_t>(withTen.size()));
    DynamicObject back(true);
    back.Load(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(MaximumInterpolationValue, 10);
    EXPECT_EQ(back.GetOwner(), nullptr);
    EXPECT_EQ(back.GetCurrentCollisionFrame(), nullptr);
    EXPECT_EQ(back.GetCandidateCapacity(), 5);
    EXPECT_EQ(back.GetCandidate(2), 5);
    EXPECT_EQ(back.GetSelectedLineSegments().size(), 4u);
    EXPECT_EQ(back.results.GetLNSCount(), 1);
    EXPECT_EQ(Stored(back), withTen);
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string hex;
    for (const uint8_t b : bytes) {
        hex += "0123456789abcdef"[b >> 4];
        hex += "0123456789abcdef"[b & 15];
    }
    return hex;
}

// The stored form of a known object, byte for byte as the game's save files and the fuzz seeds hold
// it: settings, both poses, the motion's split, the tables, candidates and a committed record.
TEST_F(DynamicObjectTest, StoredBytesOfAKnownObjectStayAsTheyWere) {
    auto t = MakeBoxActor();
    const DynamicObject o = Configured(*t);
    const std::string expected =
        "000000000000000000000000140000000300000007000000000000000000004841000040c00000000000000000000000"
        "000000044200000000000000000000a03f00004841000040c0000004420000203f9a9919be3333d33f00040000000000"
        "00000000000000002041000020c100002041000020c10000011400000001000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000100000000"
        "000000000000000000000000050000000300000008000000020000000500000001000080400500000000000000050000"
        "000000000005000000000000000500000001000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000008145720b8145720b000000000000000000000000000000008145720b8145720b00000000000000"
        "0000000000000000008145720b8145720b000000000000000000000000000000008145720b8145720b00000000000000"
        "001400000000000000050000001400000001";
    EXPECT_EQ(Hex(Stored(o)), expected);
    DynamicObject copy(o);
    copy.index = 3;
    EXPECT_EQ(Hex(Stored(copy)).substr(0, 180), expected.substr(0, 180)) << "a copy takes the poses and motion";
}

TEST_F(DynamicObjectTest, CorruptStoredFormsFailCleanly) {
    auto t = MakeBoxActor();
    const std::vector<uint8_t> bytes = Stored(Configured(*t));
    auto put = [&bytes](size_t at, int32_t v) {
        std::vector<uint8_t> b = bytes;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"wrong kind", put(0, 2)},
        {"interpolation bound 0", put(kInterpolationAt, 0)},
        {"interpolation bound 1", put(kInterpolationAt, 1)},
        {"interpolation bound -20", put(kInterpolationAt, -20)},
        {"interpolation bound 1001", put(kInterpolationAt, 1001)},
        {"negative selection count", put(kSelectionsAt, -1)},
        {"huge selection count", put(kSelectionsAt + 4, 1 << 30)},
        {"zero candidate capacity", put(kCapacityAt, 0)},
        {"huge candidate capacity", put(kCapacityAt, 1 << 30)},
        {"candidate count at capacity", put(kCapacityAt + 4, 5)},
        {"negative candidate count", put(kCapacityAt + 4, -2)},
        {"candidate slot 0", put(kCapacityAt + 8, 0)},
        {"candidate slot past the ids", put(kCapacityAt + 8, 60000)},
        {"truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
    };
    // Each loads into an object that differs from the stored one in every field, the header and the
    // process-wide bound among them, and must leave it as it was.
    Testing::Values values(Testing::kTargetSeed);
    const std::unique_ptr<TestActor> actor = Testing::FurnishedActor(values);
    const std::unique_ptr<DynamicObject> target = Testing::FurnishedObject(*actor, values);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MaximumInterpolationValue = 37;
        const Testing::LoadOutcome outcome = Testing::LoadForm(*target, c.bytes);
        EXPECT_TRUE(outcome.failed);
        EXPECT_TRUE(outcome.targetKept);
        EXPECT_EQ(target->GetOwner(), target.get());
        EXPECT_EQ(MaximumInterpolationValue, 37);
    }
}

// Each of the three selection counts is taken up to 4096 entries and refused one past, after the
// whole form was read (the load then stops at its end).
TEST_F(DynamicObjectTest, SelectionCountsAreTakenToTheirBoundAndRefusedJustPast) {
    constexpr int32_t kLargest = 4096;  // written out: a bound moved in the code changes which forms load
    auto t = MakeBoxActor();
    const std::vector<uint8_t> bytes = Stored(Configured(*t));
    for (int list = 0; list < 3; ++list) {
        for (const int32_t count : {kLargest, kLargest + 1, 0}) {
            SCOPED_TRACE(testing::Message() << "list " << list << ", " << count << " entries");
            std::vector<uint8_t> b = bytes;
            std::memcpy(b.data() + kSelectionsAt + 4 * list, &count, 4);
            DynamicObject back(true);
            const Testing::LoadOutcome outcome = Testing::LoadForm(back, b);
            EXPECT_EQ(outcome.failed, count > kLargest);
            EXPECT_EQ(outcome.stoppedAt, outcome.size);
            const size_t sizes[] = {back.GetSelectedLineSegments().size(), back.GetSelectedCircles().size(),
                                    back.GetSelectedHotSpots().size()};
            if (count <= kLargest) {
                EXPECT_EQ(sizes[list], static_cast<size_t>(count));
            }
        }
    }
}

}  // namespace
// Every setter of what a step's shapes are made from leaves the step cache true: the shapes it hands
// out after the setter are, to the bit, those of an object that had the setter before any were made.
// Everything the step cache hands out for the object, as bits: the first step's end position and
// segments (their copies at its start and end), the segments at the frame's end, and the extent and facings of the previous pose's shapes.
std::vector<uint32_t> FromTheStepCache(DynamicObject& o) {
    const size_t segments = o.GetCurrentCollisionFrame() ? o.GetCurrentCollisionFrame()->GetLineSegments().size() : 0;
    Sweep::StepCache& cache = o.GetStepCache();
    const Sweep::StepShapes& s = cache.At(o, 1, o.steps, 1.0f / static_cast<float>(o.steps));
    std::vector<uint32_t> bits;
    const auto add = [&bits](float x, float y) {
        bits.push_back(std::bit_cast<uint32_t>(x));
        bits.push_back(std::bit_cast<uint32_t>(y));
    };
    add(s.GetStep().P1.x, s.GetStep().P1.y);
    add(cache.PreviousExtent(o), 0.0f);
    for (size_t k = 0; k < segments; ++k) {
        const Math::LineSegment2D& start = s.Segment(k).start;
        const Math::LineSegment2D& end = s.Segment(k).end;
        const Math::LineSegment2D& frameEnd = cache.FrameEndSegment(o, k);
        const Math::Vector2D& previous = cache.PreviousFacing(o, k).normal;
        for (const Point2D& p : {start.a, start.b, end.a, end.b, frameEnd.a, frameEnd.b}) add(p.x, p.y);
        add(previous.x, previous.y);
    }
    return bits;
}

// What an object has in the world that a step reads or draws before its own Update places it
// again: the current frame, the current world shapes (every entry) and the current rectangle.
std::string Placed(const DynamicObject& o) {
    std::ostringstream out;
    out.precision(9);
    const auto point = [&out](const Point2D& p) { out << " (" << p.x << ", " << p.y << ")"; };
    out << "frame " << (o.GetCurrentCollisionFrame() ? "set" : "none") << "; segments";
    for (const Math::LineSegment2D& s : o.GetCurrentLineSegments()) {
        point(s.a);
        point(s.b);
    }
    out << "; circles";
    for (const Math::Circle2D& c : o.GetCurrentCircles()) {
        point(c.centre);
        out << " radius " << c.radius;
    }
    out << "; hot spots";
    for (const Point2D& h : o.GetCurrentHotSpots()) point(h);
    const LudRect& r = o.currentRectangle;
    out << "; rectangle " << r.left << " " << r.bottom << " " << r.right << " " << r.top;
    return out.str();
}

// An object saved after a step, loaded into a shell and given its centre and actor again (as a
// game's load gives them), holds before any further step what the saved one holds of what that step
// placed and no stored field holds: the frame, its chosen variants, the world shapes and the current
// rectangle, placed from the stored pose; its stored form stays as it was read. The step's
// previous-pose shapes and rectangles are not among them: the stored form starts the next step from
// the pose the step ended at, and that step makes them anew. Each object first steps on the large
// frame, then as the case says.
TEST_F(DynamicObjectTest, ALoadedObjectGivenItsActorHoldsWhatItsLastStepPlaced) {
    TestActor t;
    CollisionFrame* large = t.AddFrame(0);
    large->SetBoundingRectangle(LudRect(12, -10, 10, -12), true);
    large->AddLineSegment(Point2D(-10, -12), Point2D(10, -12), 1, true);
    large->AddLineSegment(Point2D(10, -12), Point2D(10, 12), 2, true);
    large->AddCircle(Point2D(0, 4), 6, 3, true);
    large->AddHotSpot(Point2D(3, -12), true);
    CollisionFrame* small = t.AddFrame(0);
    small->SetBoundingRectangle(LudRect(6, -5, 5, -6), true);
    small->AddLineSegment(Point2D(-5, -6), Point2D(4, -6), 4, true);
    constexpr int kNoFrame = 5;
    const struct {
        const char* name;
        Point2D from, to;
        float fromDegrees, toDegrees;
        Point2D centre;
        bool horizontalFlip, verticalFlip;
        int frame;  // of the second step
    } cases[] = {
        {"still", Point2D(120, 80), Point2D(120, 80), 0, 0, Point2D(0, 0), false, false, 0},
        {"moved and turned about its centre", Point2D(100, 50), Point2D(104, 47), 10, 25, Point2D(2, -3), false,
         false, 0},
        {"flipped both ways", Point2D(7, -9), Point2D(9, -9), 0, 0, Point2D(0, 0), true, true, 0},
        // The world entries past the small frame's shapes hold what the large frame placed.
        {"on a frame of fewer shapes", Point2D(-30, 15), Point2D(-30, 15), 90, 90, Point2D(0, 0), true, false, 1},
        // Indices that name no frame: the step sits out, and the shapes stay where the last one put them.
        {"sitting out on indices that name no frame", Point2D(60, 0), Point2D(60, 0), 45, 45, Point2D(1, 1), false,
         true, kNoFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicObject o;
        o.AddCollisionData(&t.actor, 0, 0);
        o.SetCenter(c.centre);
        o.SetOldPosition(c.from);
        o.SetPosition(c.from);
        o.SetOldOrientation(c.fromDegrees);
        o.SetOrientation(c.fromDegrees);
        o.SetCurrentCollisionFrame(0, 0, c.horizontalFlip, c.verticalFlip);
        o.Update();
        o.FinishFrame();
        o.SetPosition(c.to);
        o.SetOrientation(c.toDegrees);
        o.SetCurrentCollisionFrame(0, c.frame, c.horizontalFlip, c.verticalFlip);
        o.Update();
        // As the layer does: an object that sat the step out keeps its pose.
        if (o.GetCurrentCollisionFrame()) o.FinishFrame();
        const std::vector<uint8_t> stored = Stored(o);

        Core::MemoryFile in(stored.data(), static_cast<int32_t>(stored.size()));
        DynamicObject back(true);
        back.Load(in);
        ASSERT_FALSE(in.Failed());
        back.TakeLoadedCenter(o.GetCenter());
        back.AttachLoadedActor(&t.actor);
        EXPECT_EQ(Placed(back), Placed(o));
        EXPECT_EQ(back.GetCurrentCollisionFrame(), o.GetCurrentCollisionFrame());
        if (const CollisionFrame* frame = o.GetCurrentCollisionFrame()) {
            for (size_t i = 0; i < frame->GetLineSegments().size(); ++i)
                EXPECT_EQ(back.GetSelectedLineSegments()[i], o.GetSelectedLineSegments()[i]) << i;
            for (size_t i = 0; i < frame->GetCircles().size(); ++i)
                EXPECT_EQ(back.GetSelectedCircles()[i], o.GetSelectedCircles()[i]) << i;
            for (size_t i = 0; i < frame->GetHotSpots().size(); ++i)
                EXPECT_EQ(back.GetSelectedHotSpots()[i], o.GetSelectedHotSpots()[i]) << i;
        }
        EXPECT_EQ(Stored(back), stored);
    }
}

// A form whose selections are shorter than its frame's lists (an object never stepped; no step that
// chose the frame leaves it so) keeps their stored lengths: its world entries are placed from the
// frame the storage is sized by.
TEST_F(DynamicObjectTest, ALoadedObjectsSelectionsKeepTheirStoredLengths) {
    auto t = MakeBoxActor();
    DynamicObject o;
    o.AddCollisionData(&t->actor, 0, 0);
    o.SetPosition(Point2D(5, 5));
    ASSERT_TRUE(o.GetSelectedLineSegments().empty());
    const std::vector<uint8_t> stored = Stored(o);
    Core::MemoryFile in(stored.data(), static_cast<int32_t>(stored.size()));
    DynamicObject back(true);
    back.Load(in);
    ASSERT_FALSE(in.Failed());
    back.AttachLoadedActor(&t->actor);
    EXPECT_EQ(Stored(back), stored);
    EXPECT_TRUE(back.GetSelectedLineSegments().empty());
    EXPECT_EQ(back.GetCurrentLineSegments()[0].a, Point2D(15, -5));
}

// Whatever a public call changes of what the cache's parts are made from, a part asked for after it
// is made from what the call left, as on an object that asked for nothing before.
TEST_F(DynamicObjectTest, AStepAskedForAfterASetterIsMadeFromWhatTheSetterSet) {
    auto t = MakeBoxActor();
    auto smaller = MakeBoxActor(6.0f);
    const auto moving = [&t](DynamicObject& o) {
        o.AddCollisionData(&t->actor, 0, 0);
        o.SetOldPosition(Point2D(1, 2));
        o.SetOldOrientation(10);
        o.SetPosition(Point2D(9, -3));
        o.SetOrientation(25);
        o.Update();
    };
    // Without an actor, a step holds the motion alone. A loaded object is such until it is given its
    // actor again (AttachLoadedActor).
    const auto frameless = [](DynamicObject& o) {
        o.SetOldPosition(Point2D(1, 2));
        o.SetOldOrientation(10);
        o.SetMotion(Math::Vector2D(8, -5), 15);
    };
    DynamicObject elsewhere;
    elsewhere.SetOldPosition(Point2D(-4, 7));
    elsewhere.SetMotion(Math::Vector2D(3, 3), -20);
    const std::vector<uint8_t> stored = Stored(elsewhere);
    DynamicObject moved;
    moving(moved);
    const std::vector<uint8_t> movedForm = Stored(moved);
    const auto loaded = [&movedForm](DynamicObject& o) {
        Core::MemoryFile in(movedForm.data(), static_cast<int32_t>(movedForm.size()));
        o.Load(in);
        ASSERT_FALSE(in.Failed());
    };
    // The current pose and the centre reach the steps only through the motion the next Update works
    // out, and so does a frame or flip asked for; a second actor's storage goes after the first's.
    const struct {
        const char* setter;
        std::function<void(DynamicObject&)> start, set;
        bool changesTheStep;
    } setters[] = {
        {"SetOldPosition", moving, [](DynamicObject& o) { o.SetOldPosition(Point2D(4, 4)); }, true},
        {"SetOldOrientation", moving, [](DynamicObject& o) { o.SetOldOrientation(40); }, true},
        {"SetMotion", moving, [](DynamicObject& o) { o.SetMotion(Math::Vector2D(2, 2), 5); }, true},
        {"FinishFrame", moving, [](DynamicObject& o) { o.FinishFrame(); }, true},
        {"ResetOldTransform", moving, [](DynamicObject& o) { o.ResetOldTransform(); }, true},
        {"SetCollisionActor", moving, [&](DynamicObject& o) { o.SetCollisionActor(&smaller->actor, 0, 0); }, true},
        {"Update without a frame", moving,
         [](DynamicObject& o) {
             o.SetCurrentCollisionFrame(7, 0, false, false);
             o.Update();
         },
         true},
        {"Load", frameless,
         [&stored](DynamicObject& o) {
             Core::MemoryFile in(stored.data(), static_cast<int32_t>(stored.size()));
             o.Load(in);
             ASSERT_FALSE(in.Failed());
         },
         true},
        {"AttachLoadedActor", loaded, [&t](DynamicObject& o) { o.AttachLoadedActor(&t->actor); }, true},
        {"SetPosition", moving, [](DynamicObject& o) { o.SetPosition(Point2D(-7, 5)); }, false},
        {"SetOrientation", moving, [](DynamicObject& o) { o.SetOrientation(-30); }, false},
        {"SetCenter", moving, [](DynamicObject& o) { o.SetCenter(Point2D(3, 1)); }, false},
        {"SetCurrentCollisionFrame", moving, [](DynamicObject& o) { o.SetCurrentCollisionFrame(0, 0, true, true); }, false},
        {"AddCollisionData", moving, [&](DynamicObject& o) { o.AddCollisionData(&smaller->actor, 0, 0); }, false},
    };
    for (const auto& c : setters) {
        SCOPED_TRACE(c.setter);
        DynamicObject cached, fresh;
        c.start(cached);
        c.start(fresh);
        const std::vector<uint32_t> before = FromTheStepCache(cached);
        c.set(cached);
        c.set(fresh);
        const std::vector<uint32_t> after = FromTheStepCache(cached);
        EXPECT_EQ(after != before, c.changesTheStep);
        EXPECT_EQ(after, FromTheStepCache(fresh));
    }
}

// The poses a sweep applies are kept for reuse; every answer must still be, to the bit, the product
// made afresh from the object's current motion, through evictions, repeats and motion changes.
bool SameBits(const Point2D& a, const Point2D& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Point2D Fresh(const Math::Vector2D& offset, float degrees, const Point2D& p) {
    return (Math::Matrix3::Translation(offset) * Math::Matrix3::Rotation(degrees)) * p;
}

TEST_F(DynamicObjectTest, ReusedPosesEqualFreshOnes) {
    DynamicObject o;
    const Point2D p(3.25f, -1.5f);
    const float fractions[] = {0.0f, 0.1f, 0.2f, 1.0f, 0.1f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f,
                               0.2f, 0.1f, 1.0f, 0.0f, -0.0f, 0.35f, 0.1f, 0.9f, 0.45f, 0.2f};
    const struct {
        Point2D oldPosition, displacement;
        float oldOrientation, rotationDelta;
    } motions[] = {{Point2D(10, 20), Point2D(1.5f, -2.25f), 30.0f, 7.5f},
                   {Point2D(10, 20), Point2D(1.5f, -2.25f), 30.0f, -7.5f},  // only the rotation differs
                   {Point2D(-4, 0), Point2D(0, 0), 0.0f, 0.0f},
                   {Point2D(10, 20.5f), Point2D(1.5f, -2.25f), 30.0f, 7.5f}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& m : motions) {
            o.SetOldPosition(m.oldPosition);
            o.SetOldOrientation(m.oldOrientation);
            o.SetMotion(m.displacement, m.rotationDelta);
            for (float t : fractions) {
                const Point2D interpolated = Fresh(o.GetStoredOldPosition() + o.GetDisplacement() * t,
                                                   o.GetOldOrientation() + o.GetRotationDelta() * t, p);
                EXPECT_TRUE(SameBits(o.InterpolatedPoint(p, t), interpolated)) << t;
                EXPECT_TRUE(SameBits(o.InterpolatedPose(t) * p, interpolated)) << t;
                EXPECT_TRUE(SameBits(o.StepPoint(p, t), Fresh(o.GetDisplacement() * t, o.GetRotationDelta() * t, p)))
                    << t;
                const Point2D back = Fresh(-(o.GetDisplacement() * t), -(o.GetRotationDelta() * t), p);
                EXPECT_TRUE(SameBits(o.InverseStepPoint(p, t), back)) << t;
                EXPECT_TRUE(SameBits(o.InverseStepPose(t) * p, back)) << t;
            }
        }
    }
}

// Alike to the bit, or both not a number (whose bits the order of a product's operations picks).
bool SameValue(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// The position at a fraction (the origin's point) skips the pose; it must still be the pose's
// product to the bit: signed zeros from offsets of -0 and from turns whose cosine or sine is
// negative, and offsets or angles that are not finite, whose products are not numbers.
TEST_F(DynamicObjectTest, PositionAtFractionEqualsPoseProduct) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Point2D oldPosition, displacement;
        float oldOrientation, rotationDelta;
    } motions[] = {{Point2D(10, 20), Point2D(1.5f, -2.25f), 30.0f, 7.5f},
                   {Point2D(-0.0f, 0.0f), Point2D(-0.0f, -0.0f), 0.0f, 0.0f},
                   {Point2D(-0.0f, -0.0f), Point2D(0.0f, -0.0f), 180.0f, -45.0f},
                   {Point2D(0.0f, -0.0f), Point2D(-0.0f, 0.0f), -0.0f, -135.0f},
                   {Point2D(5.0f, -5.0f), Point2D(-5.0f, 5.0f), 90.0f, 180.0f},
                   {Point2D(inf, 0.0f), Point2D(0.0f, 0.0f), 10.0f, 0.0f},
                   {Point2D(0.0f, 3.0f), Point2D(0.0f, -inf), 10.0f, 0.0f},
                   {Point2D(nan, 1.0f), Point2D(1.0f, 1.0f), 0.0f, 0.0f},
                   {Point2D(1.0f, 2.0f), Point2D(1.0f, 1.0f), inf, 0.0f},
                   {Point2D(1.0f, 2.0f), Point2D(1.0f, 1.0f), 0.0f, nan},
                   {Point2D(3.0e38f, -3.0e38f), Point2D(3.0e38f, -3.0e38f), 1.0e30f, 1.0e30f}};
    const float fractions[] = {0.0f, -0.0f, 0.5f, 1.0f};
    for (const Point2D& origin : {Point2D(0.0f, 0.0f), Point2D(-0.0f, -0.0f)}) {
        for (const auto& m : motions) {
            DynamicObject o;
            o.SetOldPosition(m.oldPosition);
            o.SetOldOrientation(m.oldOrientation);
            o.SetMotion(m.displacement, m.rotationDelta);
            for (float t : fractions) {
                const Point2D fresh = Fresh(o.GetStoredOldPosition() + o.GetDisplacement() * t,
                                            o.GetOldOrientation() + o.GetRotationDelta() * t, origin);
                const Point2D position = o.InterpolatedPoint(origin, t);
                EXPECT_TRUE(SameValue(position.x, fresh.x) && SameValue(position.y, fresh.y))
                    << m.oldPosition.x << "," << m.oldPosition.y << " " << m.oldOrientation << " t " << t;
            }
        }
    }
}

}  // namespace Collision2D
