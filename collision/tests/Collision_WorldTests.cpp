#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "collision/Collision_Engine.h"
#include "collision/tests/Collision_TestActors.h"

namespace Collision2D {
namespace {

using Math::Point2D;
using Testing::MakeBoxActor;

class CollisionWorldTest : public testing::Test {
protected:
    void SetUp() override { engine.Reset(); }
    void TearDown() override {
        engine.Reset();
        MaximumInterpolationValue = kDefaultMaximumInterpolationValue;
    }

    uint32_t AddBox(int layer, Point2D at, bool updateOnIdle = false, uint8_t type = 1) {
        auto* o = new DynamicObject();
        o->AddCollisionData(&box->actor, 0, 0);
        o->SetCanCollid(0, true);
        o->SetUpdateOnIdle(updateOnIdle);
        o->SetCollisionType(type);
        const uint32_t id = engine.AddObject(o, static_cast<uint8_t>(layer), at);
        o->ResetOldTransform();
        return id;
    }
    uint32_t AddCircle(int layer, Point2D centre, float radius, uint8_t z = 0) {
        auto* c = new StaticCollisionCircle();
        c->SetShape(Math::Circle2D(centre, radius));
        c->SetZCollision(z);
        return engine.AddObject(c, static_cast<uint8_t>(layer), Point2D());
    }
    uint32_t AddSegment(int layer, Point2D a, Point2D b) {
        auto* s = new StaticCollisionLineSegment();
        s->SetShape(Math::LineSegment2D(a, b));
        const uint32_t id = engine.AddObject(s, static_cast<uint8_t>(layer), Point2D());
        if (id == 0) delete s;  // a refused object stays the caller's
        return id;
    }
    static int Slot(uint32_t id) { return ClassifyIndex(id).slot; }

    std::unique_ptr<Testing::TestActor> box = MakeBoxActor(10);
    CollisionEngine engine;
};

TEST_F(CollisionWorldTest, LayersGridsAndIdsAfterReset) {
    EXPECT_EQ(engine.AddLayer(), 0);
    EXPECT_EQ(engine.AddLayer(), 1);
    EXPECT_EQ(engine.GetLayer(1)->GetLayerNumber(), 1);
    const uint32_t circle = AddCircle(0, Point2D(50, 50), 5, 4);
    EXPECT_EQ(circle, PackCollisionId(536, 0, 4));
    EXPECT_EQ(engine.GetStaticCircle(circle)->GetId(), 1);
    EXPECT_EQ(AddCircle(1, Point2D(50, 50), 5), PackCollisionId(536, 1, 0));
    EXPECT_EQ(engine.GetStaticCircle(PackCollisionId(536, 1, 0))->GetId(), 2);
    EXPECT_EQ(AddBox(1, Point2D(0, 0)), PackCollisionId(9536, 1, 0));
    EXPECT_EQ(AddSegment(2, Point2D(0, 0), Point2D(1, 0)), 0u);  // no layer 2

    engine.SetLayerGrid(0, Point2D(0, 0), 1280, 720, 30);
    const Grid& g = engine.GetLayer(0)->GetGrid();
    EXPECT_EQ(g.GetCellSize(), 50.0f);
    EXPECT_EQ(g.GetColumns(), 26);
    EXPECT_EQ(g.GetRows(), 15);

    for (const auto& [value, stored] : {std::pair{1, 20}, std::pair{2, 2}, std::pair{0, 2}, std::pair{1001, 2},
                                        std::pair{1000, 1000}}) {
        engine.SetMaximumInterpolationValue(value);
        EXPECT_EQ(engine.GetMaximumInterpolationValue(), stored) << value;
    }
    MaximumInterpolationValue = kDefaultMaximumInterpolationValue;

    engine.Reset();
    EXPECT_EQ(engine.GetLayerCount(), 0);
    EXPECT_EQ(engine.AddLayer(), 0);
    const uint32_t again = AddCircle(0, Point2D(50, 50), 5, 9);
    EXPECT_EQ(again, PackCollisionId(536, 0, 9));
    EXPECT_EQ(engine.GetStaticCircle(again)->GetId(), 1);
}

TEST_F(CollisionWorldTest, DynamicSlotsGrowByTwentyFiveAndReuseFreedSlotsOldestFirst) {
    engine.AddLayer();
    CollisionLayer& layer = *engine.GetLayer(0);
    std::vector<uint32_t> ids;
    for (int i = 0; i < 23; ++i) ids.push_back(AddBox(0, Point2D(0, 0)));
    EXPECT_EQ(layer.GetDynamicCapacity(), 25);
    ids.push_back(AddBox(0, Point2D(0, 0)));
    EXPECT_EQ(Slot(ids.back()), 24);
    EXPECT_EQ(layer.GetDynamicCapacity(), 50);
    for (int slot = 1; slot <= 24; ++slot) EXPECT_EQ(layer.GetDynamicObject(slot)->index, slot);

    engine.RemoveObject(ids[2]);  // slot 3
    engine.RemoveObject(ids[6]);  // slot 7
    engine.RemoveObject(ids[6]);  // twice: listed once
    EXPECT_EQ(layer.GetDynamicFreeList().size(), 2u);
    EXPECT_EQ(engine.GetDynamicObject(ids[2]), nullptr);
    EXPECT_EQ(Slot(AddBox(0, Point2D(0, 0))), 3);
    EXPECT_EQ(Slot(AddBox(0, Point2D(0, 0))), 7);
    EXPECT_EQ(Slot(AddBox(0, Point2D(0, 0))), 25);
    // A stale id addresses the new occupant.
    EXPECT_NE(engine.GetDynamicObject(ids[2]), nullptr);
}

TEST_F(CollisionWorldTest, IdsThatNameNothingAreIgnored) {
    engine.AddLayer();
    const uint32_t circle = AddCircle(0, Point2D(10, 10), 3);
    const uint32_t box0 = AddBox(0, Point2D(5, 5));
    const uint32_t nothing[] = {PackCollisionId(100, 0, 0), PackCollisionId(535, 0, 0), PackCollisionId(3535, 0, 0),
                                PackCollisionId(7000, 0, 0), PackCollisionId(9535, 0, 0), PackCollisionId(9536, 5, 0),
                                PackCollisionId(9999, 0, 0)};
    for (uint32_t id : nothing) {
        engine.RemoveObject(id);
        engine.SetObjectPosition(id, Point2D(1, 1));
        EXPECT_EQ(engine.GetObject(id), nullptr);
        EXPECT_EQ(engine.GetCollisionResults(id), nullptr);
        EXPECT_FALSE(engine.ObjectInCollision(id));
        EXPECT_EQ(engine.SetObjectZCollision(id, 3), 0u);
    }
    EXPECT_NE(engine.GetObject(circle), nullptr);
    EXPECT_NE(engine.GetObject(box0), nullptr);
    EXPECT_EQ(engine.GetCollisionResults(circle), nullptr);
    EXPECT_NE(engine.GetCollisionResults(box0), nullptr);
    EXPECT_FALSE(engine.ObjectInCollision(box0));
    EXPECT_EQ(engine.SetObjectZCollision(box0, 255), PackCollisionId(9536, 0, 254));
    // Adding refuses unknown kinds; the object stays the caller's.
    DynamicObject stray;
    EXPECT_EQ(engine.AddObject(nullptr, 0, Point2D()), 0u);
    EXPECT_EQ(engine.CloneObject(PackCollisionId(535, 0, 0), Point2D(), nullptr), 0u);
    EXPECT_EQ(engine.CloneObject(PackCollisionId(7000, 0, 0), Point2D(), nullptr), PackCollisionId(7000, 0, 0));
}

TEST_F(CollisionWorldTest, ClonesTakeNewSlotsOwnersAndPositions) {
    engine.AddLayer();
    const uint32_t box0 = AddBox(0, Point2D(5, 5));
    const uint32_t circle = AddCircle(0, Point2D(10, 10), 3);
    int owner = 0;
    const uint32_t copy = engine.CloneObject(box0, Point2D(40, 2), &owner);
    EXPECT_EQ(copy, PackCollisionId(9537, 0, 0));
    DynamicObject* o = engine.GetDynamicObject(copy);
    EXPECT_EQ(o->index, 2);
    EXPECT_EQ(o->GetOwner(), &owner);
    EXPECT_EQ(o->GetStoredPosition(), Point2D(40, 2));
    const uint32_t circleCopy = engine.CloneObject(circle, Point2D(), nullptr);
    EXPECT_EQ(circleCopy, PackCollisionId(537, 0, 0));
    EXPECT_EQ(engine.GetStaticCircle(circleCopy)->GetId(), 2);
    engine.RemoveObject(circleCopy);
    EXPECT_EQ(engine.GetStaticCircle(circle)->GetShape()->radius, 3.0f);
    EXPECT_EQ(engine.CloneObject(circleCopy, Point2D(), nullptr), 0u);
}

// Cells whose rectangle the circle's outline passes through (sampled densely).
std::set<std::pair<int, int>> OutlineCells(Point2D c, float r, float size) {
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < 36000; ++i) {
        const double a = i * 2 * M_PI / 36000;
        cells.insert({static_cast<int>((c.x + r * std::cos(a)) / size), static_cast<int>((c.y + r * std::sin(a)) / size)});
    }
    return cells;
}

TEST_F(CollisionWorldTest, StaticCircleIsListedOnlyWhereItsOutlineRuns) {
    engine.AddLayer();
    engine.SetLayerGrid(0, Point2D(0, 0), 1000, 1000, 100);
    AddCircle(0, Point2D(550, 550), 300);
    const Grid& g = engine.GetLayer(0)->GetGrid();
    const auto expected = OutlineCells(Point2D(550, 550), 300, 100);
    int listed = 0;
    for (int c = 0; c < g.GetColumns(); ++c) {
        for (int r = 0; r < g.GetRows(); ++r) {
            const bool has = g.Cell(c, r).staticCircles.count == 1;
            listed += has;
            // One-degree samples may skip a corner the outline barely clips, never add a cell.
            if (has) {
                EXPECT_TRUE(expected.count({c, r})) << c << ", " << r;
            }
        }
    }
    EXPECT_GE(listed, static_cast<int>(expected.size()) - 4);
    EXPECT_EQ(g.Cell(5, 5).staticCircles.count, 0);  // inside the circle
    EXPECT_EQ(g.Cell(8, 5).staticCircles.count, 1);  // (850, 550) on the outline
}

TEST_F(CollisionWorldTest, SegmentsAreListedInTheCellsTheyCross) {
    engine.AddLayer();
    engine.SetLayerGrid(0, Point2D(-100, 0), 600, 400, 100);
    // Along the border x = 200 (world): both neighbouring columns.
    AddSegment(0, Point2D(200, 10), Point2D(200, 90));
    // A diagonal from (10, 10) to (250, 150) in grid coordinates.
    AddSegment(0, Point2D(-90, 10), Point2D(150, 150));
    const Grid& g = engine.GetLayer(0)->GetGrid();
    EXPECT_EQ(g.Cell(2, 0).staticLineSegments.count, 1);
    EXPECT_EQ(g.Cell(3, 0).staticLineSegments.count, 1);
    EXPECT_EQ(g.Cell(2, 0).staticLineSegments[0], 1);
    const struct {
        int column, row, count;
    } cells[] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {2, 1, 1}, {0, 1, 0}, {2, 2, 0}, {1, 2, 0}};
    for (const auto& cell : cells) {
        EXPECT_EQ(g.Cell(cell.column, cell.row).staticLineSegments.count, cell.count) << cell.column << ", " << cell.row;
    }
}

TEST_F(CollisionWorldTest, CandidatePairsAreFoundOncePerPairAndOnlyWithAMover) {
    engine.AddLayer();
    // Cells of 50: two 20-unit boxes straddling a cell corner share up to four cells.
    engine.SetLayerGrid(0, Point2D(0, 0), 500, 500, 50);
    const uint32_t a = AddBox(0, Point2D(45, 45));
    const uint32_t b = AddBox(0, Point2D(55, 52));
    const uint32_t idle = AddBox(0, Point2D(300, 300));
    const uint32_t idle2 = AddBox(0, Point2D(305, 300));
    engine.SetObjectPosition(b, Point2D(54, 52));  // b moves
    engine.Update(1.0f / 60);
    DynamicObject& ob = *engine.GetDynamicObject(b);
    DynamicObject& oa = *engine.GetDynamicObject(a);
    EXPECT_EQ(oa.GetCandidateCount(), 0);
    ASSERT_EQ(ob.GetCandidateCount(), 1);
    EXPECT_EQ(ob.GetCandidate(0), Slot(a));
    EXPECT_EQ(engine.GetDynamicObject(idle)->GetCandidateCount() + engine.GetDynamicObject(idle2)->GetCandidateCount(),
              0);
    // Finishing the frame made the current pose the previous one.
    EXPECT_EQ(ob.GetStoredOldPosition(), ob.GetStoredPosition());

    // Update-on-idle makes an idle pair count; the first of the two records it.
    engine.GetDynamicObject(idle2)->SetUpdateOnIdle(true);
    engine.Update(1.0f / 60);
    EXPECT_EQ(engine.GetDynamicObject(idle)->GetCandidateCount(), 0);
    EXPECT_EQ(engine.GetDynamicObject(idle2)->GetCandidateCount(), 1);
    // Only the first object's can-collide entry decides.
    engine.GetDynamicObject(idle)->SetCanCollid(0, false);
    engine.Update(1.0f / 60);
    EXPECT_EQ(engine.GetDynamicObject(idle2)->GetCandidateCount(), 0);
}

// In a crowded cell every pair that meets is found once, in the order of the cell's list, and goes to
// the mover of the two (the first when both move): a row of boxes each overlapping only its
// neighbours, with one far off between them.
TEST_F(CollisionWorldTest, CandidatePairsOfACrowdedCellComeInTheCellsOrder) {
    engine.AddLayer();
    engine.SetLayerGrid(0, Point2D(0, 0), 400, 400, 500);  // a single cell
    const struct {
        float x, y;
        bool moves;
    } boxes[] = {{100, 100, false}, {115, 100, true}, {130, 100, false}, {300, 300, true},
                 {145, 100, true},  {160, 100, true}, {175, 100, false}};
    std::vector<uint32_t> ids;
    for (const auto& b : boxes) ids.push_back(AddBox(0, Point2D(b.x, b.y)));
    for (size_t k = 0; k < ids.size(); ++k) {
        if (boxes[k].moves) engine.SetObjectPosition(ids[k], Point2D(boxes[k].x, boxes[k].y + 0.5f));
    }
    engine.Update(1.0f / 60);
    const std::vector<std::vector<size_t>> expected = {{}, {0, 2}, {}, {}, {2, 5}, {6}, {}};
    for (size_t k = 0; k < ids.size(); ++k) {
        const DynamicObject& o = *engine.GetDynamicObject(ids[k]);
        ASSERT_EQ(o.GetCandidateCount(), static_cast<int32_t>(expected[k].size())) << "box " << k;
        for (size_t c = 0; c < expected[k].size(); ++c) {
            EXPECT_EQ(o.GetCandidate(static_cast<int32_t>(c)), Slot(ids[expected[k][c]])) << "box " << k;
        }
    }
}

// The pair search takes the overlap of two swept rectangles as the rectangle overlap test gives it,
// also for a rectangle authored inside out (left past right, within one grid column), where the
// test reads the edges as they stand: lying across a plain one, it makes a pair only when it comes
// first.
TEST_F(CollisionWorldTest, CandidatePairsTakeTheOverlapOfRectanglesAsTheyStand) {
    Testing::TestActor inverted, plain;
    inverted.AddFrame(0)->SetBoundingRectangle(LudRect(10, 3, -3, -10), false);
    plain.AddFrame(0)->SetBoundingRectangle(LudRect(10, 0, 2, -10), false);
    const auto add = [&](Testing::TestActor& actor, Point2D at) {
        auto* o = new DynamicObject();
        o->AddCollisionData(&actor.actor, 0, 0);
        o->SetCanCollid(0, true);
        const uint32_t id = engine.AddObject(o, 0, at);
        o->ResetOldTransform();
        return id;
    };
    for (const bool invertedFirst : {true, false}) {
        engine.Reset();
        engine.AddLayer();
        engine.SetLayerGrid(0, Point2D(0, 0), 500, 500, 100);
        const uint32_t first = invertedFirst ? add(inverted, Point2D(250, 250)) : add(plain, Point2D(250, 250));
        const uint32_t second = invertedFirst ? add(plain, Point2D(250, 250)) : add(inverted, Point2D(250, 250));
        // The plain one moves, and records the pair.
        const uint32_t mover = invertedFirst ? second : first;
        engine.SetObjectPosition(mover, Point2D(250.5f, 250));
        engine.Update(1.0f / 60);
        // Read as they stand, the inverted x range [253, 247] lies inside the plain one's [250, 252.5].
        EXPECT_EQ(engine.GetDynamicObject(mover)->GetCandidateCount(), invertedFirst ? 1 : 0) << invertedFirst;
    }
}

TEST_F(CollisionWorldTest, StaticPassMarksShapesOfTheObjectsCellsAsTested) {
    engine.AddLayer();
    engine.SetLayerGrid(0, Point2D(0, 0), 1000, 1000, 100);
    const uint32_t near = AddSegment(0, Point2D(0, 30), Point2D(90, 30));
    const uint32_t far = AddSegment(0, Point2D(800, 800), Point2D(900, 800));
    const uint32_t mover = AddBox(0, Point2D(40, 50), false, 0);
    engine.SetObjectPosition(mover, Point2D(45, 50));
    engine.Update(1.0f / 60);
    EXPECT_TRUE(engine.GetStaticLineSegment(near)->IsTested());
    EXPECT_FALSE(engine.GetStaticLineSegment(far)->IsTested());
    // A z the object cannot collide with is skipped.
    engine.SetObjectZCollision(near, 5);
    engine.SetObjectPosition(mover, Point2D(50, 50));
    engine.Update(1.0f / 60);
    EXPECT_FALSE(engine.GetStaticLineSegment(near)->IsTested());
}

// Each object's pass meets the shapes of its cells afresh, yet the flags the frame leaves are those
// of its last pass alone; and a shape changed between frames is read as it now stands.
TEST_F(CollisionWorldTest, StaticPassFlagsAreTheLastPassesAndShapesAreReadAsTheyStand) {
    engine.AddLayer();
    engine.SetLayerGrid(0, Point2D(0, 0), 1000, 1000, 100);
    const uint32_t first = AddSegment(0, Point2D(0, 5), Point2D(90, 5));
    const uint32_t shared = AddSegment(0, Point2D(0, 95), Point2D(190, 95));
    const uint32_t last = AddSegment(0, Point2D(110, 30), Point2D(190, 30));
    const uint32_t a = AddBox(0, Point2D(40, 50));
    const uint32_t b = AddBox(0, Point2D(140, 50));
    engine.SetObjectPosition(a, Point2D(45, 50));
    engine.SetObjectPosition(b, Point2D(145, 50));
    engine.Update(1.0f / 60);
    EXPECT_FALSE(engine.GetStaticLineSegment(first)->IsTested());
    EXPECT_TRUE(engine.GetStaticLineSegment(shared)->IsTested());
    EXPECT_TRUE(engine.GetStaticLineSegment(last)->IsTested());
    EXPECT_EQ(engine.GetDynamicObject(a)->results.GetLNSCount(), 0);

    // The shared segment, listed in a's cell and out of its reach, is laid across a's next path.
    const Math::LineSegment2D across(Point2D(0, 35), Point2D(90, 35));
    engine.GetStaticLineSegment(shared)->SetShape(across);
    DynamicObject reference;
    reference.AddCollisionData(&box->actor, 0, 0);
    reference.SetCanCollid(0, true);
    reference.SetCollisionType(1);
    reference.SetOldPosition(Point2D(45, 50));
    reference.SetPosition(Point2D(45, 38));
    reference.Update();
    StaticCollisionLineSegment alone;
    alone.SetShape(across);
    reference.SweepAgainstStaticLineSegment(alone, 0);
    ASSERT_EQ(reference.results.GetLNSCount(), 1);
    engine.SetObjectPosition(a, Point2D(45, 38));
    engine.Update(1.0f / 60);
    const DynamicObject* o = engine.GetDynamicObject(a);
    EXPECT_EQ(o->results.GetLNSCount(), 1);
    EXPECT_EQ(o->interpolatedPosition, reference.interpolatedPosition);
    // b stood still this frame: a's pass was the last.
    EXPECT_TRUE(engine.GetStaticLineSegment(first)->IsTested());
    EXPECT_FALSE(engine.GetStaticLineSegment(last)->IsTested());
}

// The static pass passes over segments out of the mover's reach, yet leaves the object's
// interpolated position as sweeping every shape of its cells in turn would: that of the last sweep,
// the frame's end when it found nothing, the step of its contact when it found one.
TEST_F(CollisionWorldTest, StaticPassLeavesThePositionOfTheLastSweepInTurn) {
    enum Shape { Floor, FarSegment, FarCircle };
    const struct {
        const char* name;
        std::vector<Shape> order;  // one cell: circles are met before segments
    } cases[] = {
        {"floor, then a segment passed over", {Floor, FarSegment}},
        {"a segment passed over, then the floor", {FarSegment, Floor}},
        {"a circle, then the floor", {FarCircle, Floor}},
        {"a circle, the floor and a segment passed over", {FarCircle, Floor, FarSegment}},
        {"segments passed over only", {FarSegment, FarSegment}},
    };
    const Point2D from(100, 100), to(100, 40);
    const Math::LineSegment2D floor(Point2D(40, 80), Point2D(160, 80));
    const Math::LineSegment2D far(Point2D(700, 900), Point2D(900, 900));
    const Math::Circle2D ring(Point2D(900, 200), 20);
    std::set<std::pair<float, float>> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Reset();
        engine.AddLayer();
        engine.SetLayerGrid(0, Point2D(0, 0), 1000, 1000, 1000);
        // The same sweeps, one by one, without any reach, on an object of the same motion.
        DynamicObject reference;
        reference.AddCollisionData(&box->actor, 0, 0);
        reference.SetCanCollid(0, true);
        reference.SetCollisionType(1);
        reference.SetOldPosition(from);
        reference.SetPosition(to);
        reference.Update();
        for (const Shape shape : c.order) {
            if (shape == FarCircle) {
                AddCircle(0, ring.centre, ring.radius);
                StaticCollisionCircle circle;
                circle.SetShape(ring);
                reference.SweepAgainstStaticCircle(circle, 0);
                continue;
            }
            const Math::LineSegment2D& line = shape == Floor ? floor : far;
            AddSegment(0, line.a, line.b);
            StaticCollisionLineSegment segment;
            segment.SetShape(line);
            reference.SweepAgainstStaticLineSegment(segment, 0);
        }
        const uint32_t mover = AddBox(0, from);
        engine.SetObjectPosition(mover, to);
        engine.Update(1.0f / 60);
        const DynamicObject* o = engine.GetDynamicObject(mover);
        EXPECT_EQ(o->interpolatedPosition, reference.interpolatedPosition);
        EXPECT_EQ(o->results.GetLNSCount(), reference.results.GetLNSCount());
        seen.insert({reference.interpolatedPosition.x, reference.interpolatedPosition.y});
    }
    // The floor's contact and the frame's end are both among the positions left.
    EXPECT_EQ(seen.size(), 2u);
}

// A pass clears the flags the previous pass set; a shape that arrives with its flag set (a copy of a
// tested one) must be cleared too, or the next object near it would never test it.
TEST_F(CollisionWorldTest, StaticShapeStoredWithItsTestedFlagSetIsClearedByTheNextPass) {
    engine.AddLayer();
    engine.SetLayerGrid(0, Point2D(0, 0), 1000, 1000, 100);
    AddSegment(0, Point2D(0, 30), Point2D(90, 30));
    const uint32_t mover = AddBox(0, Point2D(40, 50), false, 0);
    engine.SetObjectPosition(mover, Point2D(45, 50));
    engine.Update(1.0f / 60);

    auto* copy = new StaticCollisionLineSegment();
    copy->SetShape(Math::LineSegment2D(Point2D(0, 70), Point2D(90, 70)));
    copy->SetTested(true);
    copy->SetZCollision(5);  // skipped by the pass, so only the clearing resets its flag
    const uint32_t id = engine.AddObject(copy, 0, Point2D());
    ASSERT_NE(id, 0u);
    engine.SetObjectPosition(mover, Point2D(50, 50));
    engine.Update(1.0f / 60);
    EXPECT_FALSE(engine.GetStaticLineSegment(id)->IsTested());
}

TEST_F(CollisionWorldTest, ReleasedStaticShapesLeaveTheLayerRunning) {
    engine.AddLayer();
    AddSegment(0, Point2D(0, 30), Point2D(90, 30));
    AddCircle(0, Point2D(50, 50), 20);
    const uint32_t mover = AddBox(0, Point2D(40, 50), true);
    engine.ReleaseLayerStaticShapes(0);
    EXPECT_EQ(engine.GetLayer(0)->GetLineSegmentsNumber(), 1);
    EXPECT_EQ(engine.GetLayer(0)->GetGrid().Cell(0, 0).staticLineSegments.count, 0);
    engine.SetObjectPosition(mover, Point2D(45, 50));
    engine.Update(1.0f / 60);
    EXPECT_EQ(engine.GetDynamicObject(mover)->GetStoredOldPosition(), Point2D(45, 50));
    EXPECT_EQ(AddSegment(0, Point2D(0, 0), Point2D(10, 0)), PackCollisionId(3536, 0, 0));
}

}  // namespace
}  // namespace Collision2D

namespace Collision2D {
namespace {

TEST(CollisionWorldTileMapTest, TheLayerTestsOverlappingTileMapsTheObjectCanCollideWith) {
    CollisionEngine engine;
    engine.Reset();
    engine.AddLayer();
    auto box = Testing::MakeBoxActor(4);
    auto* map = new TileMap();
    map->Resize(4, 4, 10, 1);
    map->GetTile(0)->SetFrames({1}, {1.0f}, {9});
    map->SetCellTile(2, 1, 0);
    map->SetBoundingRectangle(LudRect(40, 0, 40, 0));
    const uint32_t mapId = engine.AddObject(map, 0, Math::Point2D(100, 100));
    EXPECT_EQ(mapId, PackCollisionId(8536, 0, 0));
    auto* o = new DynamicObject();
    o->AddCollisionData(&box->actor, 0, 0);
    o->SetCanCollid(0, true);
    const uint32_t id = engine.AddObject(o, 0, Math::Point2D(111, 115));
    o->ResetOldTransform();
    engine.SetObjectPosition(id, Math::Point2D(118, 115));
    engine.Update(1.0f / 60);
    const CollisionResults& r = *engine.GetCollisionResults(id);
    ASSERT_EQ(r.GetTMAPCount(), 1);
    EXPECT_EQ(r.GetTMAP(0).id, static_cast<int32_t>(PackCollisionId(static_cast<uint32_t>(8535 + map->GetId()), 0, 0)));
    EXPECT_EQ(r.GetTMAP(0).GetNewEntry(0).id, 9);
    // A z the object cannot collide with is not tested.
    engine.SetObjectZCollision(mapId, 4);
    engine.SetObjectPosition(id, Math::Point2D(119, 115));
    engine.Update(1.0f / 60);
    EXPECT_EQ(engine.GetCollisionResults(id)->GetTMAPCount(), 0);
    engine.Reset();
}

}  // namespace
}  // namespace Collision2D
