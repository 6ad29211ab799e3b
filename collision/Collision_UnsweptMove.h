// Collision2D::UnsweptMove: the check of a move that no sweep sees (the physics position pass places
// bodies directly) against a layer's static segments. A sweep touches a one-sided segment only while
// a point lies at most the object's thickness behind its face; a move that carries a point from within
// that reach to beyond it would let the object fall through on the next frame, so it is shortened.
// The collision layer owns one, with the scratch it keeps from call to call.
#pragma once

#include <cstdint>

#include "collision/Collision_Containers.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_GeometricData.h"
#include "collision/Collision_Grid.h"

namespace Collision2D {

class UnsweptMove {
public:
    // Shortens the move of o from its stored pose to (position, orientation) until every hold the
    // move would carry past the reach is back within half of it (or where it started, if deeper);
    // true when it did. `segments` are the layer's static segments by slot.
    bool Limit(const Grid& grid, const OwnedVector<StaticCollisionLineSegment>& segments, const DynamicObject& o,
               Math::Vector2D& position, float& orientation);

private:
    // A segment with its direction, left normal and length, each worked out once.
    struct Line {
        Math::Point2D a, b;
        Math::Vector2D d, n;
        float length = 0.0f;
        bool valid = false;  // of some length
    };
    // A hold of the object on a face: one of its points over the face (see ReachOf), with the
    // farthest behind the face it may be left.
    struct Hold {
        size_t face;   // in m_faceLines
        size_t shape;  // the object's segments first, then its circles
        int point;
        float bound;
    };

    enum class GrowTheBox { No, Yes };
    void Place(const Math::Vector2D& at, float degrees, GrowTheBox grow = GrowTheBox::No);
    void GatherNearFaces(const Grid& grid, const OwnedVector<StaticCollisionLineSegment>& segments);
    float ReachOf(const Hold& hold) const;
    bool AnyHoldPastTheReach() const;
    void WatchHolds();
    bool BoundHoldsCarriedTooFar();
    void Shorten(const Math::Vector2D& from, float fromDegrees, Math::Vector2D& position, float& orientation);

    // The move under test.
    const DynamicObject* m_o = nullptr;
    size_t m_segments = 0;
    size_t m_circles = 0;
    float m_limit = 0.0f;
    LudRect m_box{0.0f, 0.0f, 0.0f, 0.0f};  // around the shapes placed so far, widened by the limit
    // The object's shapes where they were placed last.
    Vector<Line> m_movedSegments;
    Vector<Math::Circle2D> m_movedCircles;
    Vector<const Math::LineSegment2D*> m_nearFaces;
    Vector<Line> m_faceLines;
    Vector<Hold> m_holds;
};

}  // namespace Collision2D
