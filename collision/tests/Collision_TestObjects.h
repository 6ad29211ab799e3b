// Objects of the stored classes of the collision world whose stored fields are all away from their
// defaults, from one another and from the same field of an object of another seed, as far as each
// field can be: a stored form made from them shows two fields swapped, a field left out of a walk or
// a copy, and a load that takes part of a form it refuses. Seed 1 makes the sources of the stored-
// form tests, seed 2 their targets.
#pragma once

#include <cstdint>
#include <memory>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_GeometricData.h"
#include "collision/Collision_Grid.h"
#include "collision/Collision_Records.h"
#include "collision/Collision_TileMap.h"
#include "collision/tests/Collision_TestActors.h"

namespace Collision2D::Testing {

inline constexpr int kSourceSeed = 1;
inline constexpr int kTargetSeed = 2;

// The values of one seed's object, each asked for once: exact in binary, never 0 or 1, none alike
// (bytes: the first 50 of an object), and no two differences between them alike either, so that the
// offsets, motions and sums an object makes of them differ too. Whole numbers are even: a counter
// one past one of them is none of them.
class Values {
public:
    explicit Values(int seed) : m_seed(seed) {}
    int Seed() const { return m_seed; }
    float Real() { return static_cast<float>(Next()) + 0.5f; }
    int32_t Whole() { return 2 * Next(); }
    uint8_t Byte() { return static_cast<uint8_t>(m_seed * 100 + 2 + m_bytes++ % 50); }
    Math::Point2D Point() {
        const float x = Real();
        return Math::Point2D(x, Real());
    }
    LudRect Rect() {
        const float top = Real(), left = Real(), right = Real();
        return LudRect(top, left, right, Real());
    }
    // One of two: the first for seed 1, the second for seed 2.
    template <class T>
    T OneOf(T first, T second) const {
        return m_seed == kSourceSeed ? first : second;
    }

private:
    // Apart by 1, 2, 3 and on from one to the next.
    int32_t Next() {
        ++m_next;
        return m_seed * 65536 + m_next * (m_next + 1) / 2;
    }

    int m_seed;
    int m_next = 0;
    int m_bytes = 0;
};

inline void Furnish(DynamicCollisionLineSegment& segment, Values& v) {
    for (Math::LineSegment2D& variant : segment.variants) {
        const Math::Point2D a = v.Point();
        variant = Math::LineSegment2D(a, v.Point());
    }
    segment.userId = v.Whole();
}

inline void Furnish(DynamicCollisionCircle& circle, Values& v) {
    for (Math::Circle2D& variant : circle.variants) {
        const Math::Point2D centre = v.Point();
        variant = Math::Circle2D(centre, v.Real());
    }
    circle.userId = v.Whole();
}

inline void Furnish(DynamicCollisionHotSpot& spot, Values& v) {
    for (Math::Point2D& variant : spot.variants) variant = v.Point();
}

// Seed 1 has three segments, five circles and four hot spots, seed 2 a segment, three circles and
// two hot spots. The shapes are given with their flips, but for one of each kind.
inline void Furnish(CollisionFrame& frame, Values& v) {
    frame.SetBoundingRectangle(v.Rect(), true);
    const int segments = v.OneOf(3, 1), circles = v.OneOf(5, 3), hotSpots = v.OneOf(4, 2);
    for (int i = 0; i < segments; ++i) {
        const Math::Point2D a = v.Point();
        const Math::Point2D b = v.Point();
        const int32_t userId = v.Whole();
        frame.AddLineSegment(a, b, userId, i == 0);
    }
    for (int i = 0; i < circles; ++i) {
        const Math::Point2D centre = v.Point();
        const float radius = v.Real();
        const int32_t userId = v.Whole();
        frame.AddCircle(centre, radius, userId, i != 0);
    }
    for (int i = 0; i < hotSpots; ++i) frame.AddHotSpot(v.Point(), i == 0);
}

// Two animations of three frames each (seed 1) or three animations of one frame (seed 2); without
// shapes, the frames have their rectangles alone.
inline std::unique_ptr<TestActor> FurnishedActor(Values& v, bool shapes = true) {
    auto actor = std::make_unique<TestActor>();
    const int animations = v.OneOf(2, 3), frames = v.OneOf(3, 1);
    for (int a = 0; a < animations; ++a) {
        for (int f = 0; f < frames; ++f) {
            CollisionFrame& frame = *actor->AddFrame(a);
            if (shapes) Furnish(frame, v);
            else frame.SetBoundingRectangle(v.Rect(), true);
        }
    }
    return actor;
}

template <class Shape, int Kind>
void FurnishHeaderless(StaticCollisionShape<Shape, Kind>& shape, Values& v) {
    shape.SetUserId(v.Whole());
    shape.SetZCollision(v.Byte());
    shape.SetTested(v.OneOf(true, false));
    shape.SetOwner(&shape);
}

// The kind's running-id counter is set first, so that the shape's id and the counter it stores
// after differ from those of another seed.
inline std::unique_ptr<StaticCollisionCircle> FurnishedCircle(Values& v) {
    StaticCollisionCircle::Counter() = v.Whole();
    auto circle = std::make_unique<StaticCollisionCircle>();
    const Math::Point2D centre = v.Point();
    circle->SetShape(Math::Circle2D(centre, v.Real()));
    FurnishHeaderless(*circle, v);
    return circle;
}

inline std::unique_ptr<StaticCollisionLineSegment> FurnishedSegment(Values& v) {
    StaticCollisionLineSegment::Counter() = v.Whole();
    auto segment = std::make_unique<StaticCollisionLineSegment>();
    const Math::Point2D a = v.Point();
    segment->SetShape(Math::LineSegment2D(a, v.Point()));
    FurnishHeaderless(*segment, v);
    return segment;
}

// Five frames (seed 1) or six, the animation at the second or the third.
inline void Furnish(Tile& tile, Values& v) {
    Vector<int32_t> images;
    Vector<float> durations;
    Vector<uint8_t> ids;
    for (int i = 0; i < v.OneOf(5, 6); ++i) {
        images.push_back(v.Whole());
        durations.push_back(v.Real());
        ids.push_back(v.Byte());
    }
    tile.SetFrames(images, durations, ids);
    tile.currentFrame = v.OneOf(1, 2);
    tile.elapsed = v.Real();
    tile.isActivated = v.OneOf<uint8_t>(1, 0);
}

// Seed 1: 3 columns, 2 rows of 16, 4 tiles; seed 2: 5 columns, 3 rows of 8, 2 tiles. Every other
// cell shows a tile, each another one as far as they go. The map's running id and the counter it
// stores come from the seed.
inline std::unique_ptr<TileMap> FurnishedMap(Values& v) {
    TileMapRunningId = v.Whole();
    auto map = std::make_unique<TileMap>();
    const int32_t columns = v.OneOf(3, 5), rows = v.OneOf(2, 3), tiles = v.OneOf(4, 2);
    map->Resize(columns, rows, v.OneOf(16, 8), tiles);
    for (int32_t t = 0; t < tiles; ++t) Furnish(*map->GetTile(t), v);
    for (int32_t cell = 0; cell < columns * rows; cell += 2)
        map->SetCellTile(cell % columns, cell / columns, (cell / 2) % tiles);
    map->SetBoundingRectangle(v.Rect());
    map->SetCenter(v.Point());
    map->SetPosition(v.Point());
    map->SetZCollision(v.Byte());
    map->SetOwner(map.get());
    return map;
}

// Seed 1: 2 rows, 3 columns; seed 2: 3 rows, 2 columns. Lists of each kind in a few cells, one
// dynamic list grown past its first capacity.
inline Grid FurnishedGrid(Values& v) {
    Grid grid;
    const int32_t rows = v.OneOf(2, 3), columns = v.OneOf(3, 2);
    grid.Build(v.Point(), v.OneOf(300, 250), v.OneOf(200, 350), rows, columns, v.OneOf(100, 125));
    grid.InsertStaticCircle(1, 1, v.Whole());
    grid.InsertStaticCircle(1, 1, v.Whole());
    grid.InsertStaticLineSegment(0, 1, v.Whole());
    for (int i = 0; i < v.OneOf(12, 3); ++i) grid.InsertDynamic(1, 0, v.Whole());
    grid.InsertDynamic(0, 0, v.Whole());
    return grid;
}

inline void Furnish(COLLISION_C& record, Values& v) {
    record.id = v.Whole();
    record.contactPosition = v.Point();
    record.contactOrientation = v.Real();
    record.penetrationDistance = v.Real();
    record.owner = &record;
}

// Seed 1 meets the shapes at three points, seed 2 at two.
inline void Furnish(ShapeContact_C& contact, Values& v) {
    Furnish(static_cast<COLLISION_C&>(contact), v);
    for (int k = 0; k < ShapeContact_C::kMaxPoints; ++k) {
        contact.contactPoint[k] = v.Point();
        contact.normal[k] = v.Point();
        contact.myCircleUserId[k] = v.Whole();
        contact.myLineSegmentUserId[k] = v.Whole();
    }
    contact.numberOfIntersectedPoints = v.OneOf(3, 2);
    contact.userId = static_cast<uint32_t>(v.Whole());
}

inline void Furnish(TMAP_DATA_BASE& entry, Values& v) {
    entry.id = v.Byte();
    entry.cellX = v.Whole();
    entry.cellY = v.Whole();
    entry.collisionSide = v.Whole();
    entry.hotSpotIndex = v.Whole();
}

inline void Furnish(TMAP_DATA& entry, Values& v) {
    Furnish(static_cast<TMAP_DATA_BASE&>(entry), v);
    entry.position = v.Point();
    entry.normal = v.Point();
    entry.zAngle = v.Real();
}

inline void Furnish(BRECT_C& record, Values& v) {
    record.id = v.Whole();
    record.rectangleIntersection = v.Rect();
    record.contactPosition = v.Point();
    record.contactOrientation = v.Real();
    record.owner = &record;
}

// Seed 1: six segment contacts (the list grown once) and one circle contact; seed 2: one and two.
inline void Furnish(DGEO_C& record, Values& v) {
    Furnish(static_cast<COLLISION_C&>(record), v);
    for (int i = 0; i < v.OneOf(6, 1); ++i) {
        Furnish(record.CurrentLineSegment(), v);
        record.NextLineSegment();
    }
    for (int i = 0; i < v.OneOf(1, 2); ++i) {
        Furnish(record.CurrentCircle(), v);
        record.NextCircle();
    }
}

// Seed 1: two cells entered and twenty-one touched (that list grown once); seed 2: three and one.
inline void Furnish(TMAP_C& record, Values& v) {
    Furnish(static_cast<COLLISION_C&>(record), v);
    for (int i = 0; i < v.OneOf(2, 3); ++i) {
        TMAP_DATA entry;
        Furnish(entry, v);
        record.AddNewEntry(entry);
    }
    for (int i = 0; i < v.OneOf(21, 1); ++i) {
        TMAP_DATA_BASE entry;
        Furnish(entry, v);
        record.AddStaticEntry(entry);
    }
}

// Records of every kind, a different number of each; seed 1 grows the rectangle buffer twice, seed 2
// the segment one.
inline CollisionResults FurnishedResults(Values& v) {
    CollisionResults results;
    for (int i = 0; i < v.OneOf(12, 1); ++i) {
        Furnish(results.CurrentBRECT(), v);
        results.NextBRECT();
    }
    for (int i = 0; i < v.OneOf(1, 2); ++i) {
        Furnish(results.CurrentDGEO(), v);
        results.NextDGEO();
    }
    for (int i = 0; i < v.OneOf(2, 3); ++i) {
        Furnish(results.CurrentCIR(), v);
        results.NextCIR();
    }
    for (int i = 0; i < v.OneOf(3, 5); ++i) {
        Furnish(results.CurrentLNS(), v);
        results.NextLNS();
    }
    for (int i = 0; i < v.OneOf(1, 2); ++i) {
        Furnish(results.CurrentTMAP(), v);
        results.NextTMAP();
    }
    return results;
}

// An object of the actor (FurnishedActor of the same seed), updated once from its previous pose to
// its current one at one of the actor's frames, then given the rest of its fields.
inline std::unique_ptr<DynamicObject> FurnishedObject(TestActor& actor, Values& v) {
    auto o = std::make_unique<DynamicObject>();
    o->AddCollisionData(&actor.actor, 0, 0);
    o->SetCenter(v.Point());
    o->SetOldPosition(v.Point());
    o->SetPosition(v.Point());
    o->SetOldOrientation(v.Real());
    o->SetOrientation(v.Real());
    o->SetCurrentCollisionFrame(v.OneOf(1, 2), v.OneOf(2, 0), v.OneOf(true, false), v.OneOf(false, true));
    o->Update();
    o->index = v.Whole();
    o->SetZCollision(v.Byte());
    o->interpolatedPosition = v.Point();
    o->reservedVector = v.Point();
    o->reservedValue = v.Real();
    o->updateOnIdle = v.OneOf<uint8_t>(0, 1);
    for (int z = v.OneOf(0, 1); z < DynamicObject::kStoredCanCollideEntries; z += 3)
        o->SetCanCollid(static_cast<uint8_t>(z), true);
    o->firstColumn = v.Whole();
    o->lastColumn = v.Whole();
    o->firstRow = v.Whole();
    o->lastRow = v.Whole();
    for (int i = 0; i < v.OneOf(6, 2); ++i) o->AddCandidate(v.OneOf(307, 411) + i);
    o->SetCollisionType(v.OneOf<uint8_t>(1, 0));
    o->SetCollisionThickness(v.Real());
    o->results = FurnishedResults(v);
    o->SetBoundingRectangleCheckingTileMap(v.OneOf(false, true));
    o->SetOwner(o.get());
    return o;
}

// Uniform floats in [lo, hi) from a small linear congruential source: the same cases everywhere. A
// vector's coordinates are drawn x first, one statement each: the order of a call's arguments is the
// compiler's own.
struct Uniform {
    uint32_t seed;
    float operator()(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    }
    Math::Vector2D Vector(float lo, float hi) {
        const float x = (*this)(lo, hi);
        const float y = (*this)(lo, hi);
        return Math::Vector2D(x, y);
    }
};

}  // namespace Collision2D::Testing
