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
#include "math/Math_Matrix3.h"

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
    // A static segment's line as last worked out, with the look-up that listed the segment last.
    struct FaceEntry {
        Line line;
        bool described = false;  // line holds the segment's line for some end points
        uint32_t gathering = 0;  // that look-up's number
    };
    // A hold of the object on a face: one of its points over the face (see ReachOf), with the
    // farthest behind the face it may be left.
    struct Hold {
        size_t face;   // in m_faceLines
        size_t shape;  // the object's segments first, then its circles
        int point;
        float bound;
    };

    void GrowTheBox();
    void PlacePoints(const Math::Matrix3& pose);
    void DescribePlaced();
    void Place(const Math::Matrix3& pose);
    void GatherNearFaces(const Grid& grid, const OwnedVector<StaticCollisionLineSegment>& segments);
    static const Line& FaceLine(FaceEntry& entry, const Math::LineSegment2D& face);
    void CollectEndPoints();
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
    LudRect m_box{0.0f, 0.0f, 0.0f, 0.0f};  // around the shapes at both ends, widened by the limit
    // The object's shapes where they were placed last.
    Vector<Line> m_movedSegments;
    Vector<Math::Circle2D> m_movedCircles;
    Vector<Math::Point2D> m_endPoints;  // of the placed segments, each once
    Math::Point2D m_endPointsLow, m_endPointsHigh;  // the box around them
    // The near faces' lines, in their entries (which stay in place while a move is checked).
    Vector<const Line*> m_faceLines;
    // By static segment slot: a segment keeps its line from call to call, and a look-up lists it once.
    Vector<FaceEntry> m_faceEntries;
    uint32_t m_gathering = 0;
    Vector<Hold> m_holds;
};

}  // namespace Collision2D
