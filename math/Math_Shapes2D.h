// The four 2D shapes of the collision geometry (segment, circle, ray, line) and their pairwise
// classification. Results are codes of Math::Result (math/Math_Classification.h). Directions are
// used as stored: the types never normalise them; a segment's direction is b - a.
#pragma once

#include "math/Math_Classification.h"
#include "math/Math_Vector2D.h"

struct lua_State;
class LuaScript;
namespace Core { class File; }

namespace Math {

class LineSegment2D;
class Circle2D;
class Ray2D;
class Line2D;

// Common two-slot interface of the value shapes: no script instance, pushed to scripts as a
// userdata holding the shape's address.
class Shape2D {
public:
    virtual LuaScript* GetScript() { return nullptr; }
    // Pushes a userdata holding this shape's address with the registry metatable of its script
    // class ("LineSegment2D", "Circle2D", "Ray2D", "Line2D"); returns the count of pushed values.
    virtual int PushToLua(lua_State* state) = 0;
    virtual ~Shape2D() = default;

protected:
    Shape2D() = default;
    Shape2D(const Shape2D&) = default;
    Shape2D& operator=(const Shape2D&) = default;
};

class LineSegment2D : public Shape2D {
public:
    Point2D a;
    Point2D b;

    LineSegment2D() = default;
    LineSegment2D(const Point2D& pa, const Point2D& pb) : a(pa), b(pb) {}
    LineSegment2D(const LineSegment2D&) = default;
    LineSegment2D& operator=(const LineSegment2D&) = default;
    ~LineSegment2D() override = default;

    int PushToLua(lua_State* state) override;

    Vector2D Direction() const { return b - a; }

    // 0 crossing (point), 1, 19 overlapping (segment), 20 parallel, 21 collinear apart.
    int ClassifyToLineSegment(const LineSegment2D& other, Point2D& point, LineSegment2D& segment) const;
    // 0 crossing or touching at an end (point), 1, 19 overlapping (segment), 20, 21.
    int ClassifyToRay(const Ray2D& ray, Point2D& point, LineSegment2D& segment) const;
    // 0 (point), 1, 19 on the line, 20 parallel.
    int ClassifyToLine(const Line2D& line, Point2D& point) const;
    // 1, 13 (p1), 14 (p1), 15 (p1, p2).
    int ClassifyToCircle(const Circle2D& circle, Point2D& p1, Point2D& p2) const;
    bool Tangent(const Circle2D& circle, Point2D& point) const;
    bool Perpendicular(const LineSegment2D& other) const;
    bool Parallel(const LineSegment2D& other) const;
    // Parallel and the other segment lies on this one's line.
    bool Alligned(const LineSegment2D& other) const;
    // Radians in [0, pi].
    float AngleBetween(const LineSegment2D& other) const;

    // a.x, a.y, b.x, b.y, 4 bytes each.
    void Save(Core::File& file) const;
    void Load(Core::File& file);
};

// The segment classification without outputs (exact parallel test): 0, 1, 19, 20 or 21.
int SegmentsIntersect(const LineSegment2D& s1, const LineSegment2D& s2);

class Circle2D : public Shape2D {
public:
    Point2D centre;
    float radius = 1.0f;

    Circle2D() = default;
    Circle2D(const Point2D& c, float r) : centre(c), radius(r) {}
    Circle2D(const Circle2D&) = default;
    Circle2D& operator=(const Circle2D&) = default;
    ~Circle2D() override = default;

    int PushToLua(lua_State* state) override;

    // 26 contains, 3 inside, 19 coincident, 27 / 28 touching (p1), 2 apart, 15 (p1, p2).
    int ClassifyToCircle(const Circle2D& other, Point2D& p1, Point2D& p2) const;
    // The segment's ClassifyToCircle with this circle.
    int ClassifyToLineSegment(const LineSegment2D& segment, Point2D& p1, Point2D& p2) const;

    // centre.x, centre.y, radius, 4 bytes each.
    void Save(Core::File& file) const;
    void Load(Core::File& file);
};

class Ray2D : public Shape2D {
public:
    Point2D origin;
    Vector2D direction;

    Ray2D() = default;
    Ray2D(const Point2D& o, const Vector2D& d) : origin(o), direction(d) {}
    Ray2D(const Ray2D&) = default;
    Ray2D& operator=(const Ray2D&) = default;
    ~Ray2D() override = default;

    int PushToLua(lua_State* state) override;

    // 0 (point), 1, 20, 21, 22 (segment), 23 (ray).
    int ClassifyToRay(const Ray2D& other, Point2D& point, LineSegment2D& segment, Ray2D& ray) const;
    // 1, 14 (p1), 15 (p1, p2).
    int ClassifyToCircle(const Circle2D& circle, Point2D& p1, Point2D& p2) const;
    bool Tangent(const Circle2D& circle, Point2D& point) const;
    bool Perpendicular(const Ray2D& other) const;
    bool Perpendicular(const Line2D& other) const;
    bool Parallel(const Ray2D& other) const;
    bool Parallel(const Line2D& other) const;
    // Degrees.
    float AngleBetween(const Ray2D& other) const;
    float AngleBetween(const Line2D& other) const;
    // The segment's ClassifyToRay with this ray.
    int ClassifyToLineSegment(const LineSegment2D& segment, Point2D& point, LineSegment2D& overlap) const;
    // The line's ClassifyToRay with this ray.
    int ClassifyToLine(const Line2D& line, Point2D& point) const;
};

class Line2D : public Shape2D {
public:
    Point2D point;
    Vector2D direction;

    Line2D() = default;
    Line2D(const Point2D& p, const Vector2D& d) : point(p), direction(d) {}
    Line2D(const Line2D&) = default;
    Line2D& operator=(const Line2D&) = default;
    ~Line2D() override = default;

    int PushToLua(lua_State* state) override;

    // 0 (crossing), 19 same line, 20 parallel.
    int ClassifyToLine(const Line2D& other, Point2D& crossing) const;
    // 0 (crossing), 1, 19, 20.
    int ClassifyToRay(const Ray2D& ray, Point2D& crossing) const;
    // 0 (p1, p2), 13 (p1), 1.
    int ClassifyToCircle(const Circle2D& circle, Point2D& p1, Point2D& p2) const;
    bool Tangent(const Circle2D& circle, Point2D& touch) const;
    bool Perpendicular(const Ray2D& other) const;
    bool Perpendicular(const Line2D& other) const;
    bool Parallel(const Ray2D& other) const;
    bool Parallel(const Line2D& other) const;
    // Degrees.
    float AngleBetween(const Ray2D& other) const;
    float AngleBetween(const Line2D& other) const;
    // The segment's ClassifyToLine with this line.
    int ClassifyToLineSegment(const LineSegment2D& segment, Point2D& crossing) const;
};

} // namespace Math
