/*
 * Tests 2D segments, rays, lines and circles against each other, measures angles, stores segments
 * and circles, and hands shapes to Lua. Straight shapes are start + t * direction, and a kind
 * differs only in the t it accepts: 0 to 1, 0 and up, or any. Pair tests first look at the cross
 * product of the directions: clear of zero means one crossing to solve for, otherwise the shapes
 * are parallel and may overlap. The returned code tells which output arguments were written; the
 * others keep their old values.
 */
#include "math/Math_Shapes2D.h"

#include <algorithm>
#include <cmath>

#include <lua5.1/lua.hpp>

#include "core/Core_File.h"
#include "math/Math_Common.h"

namespace Math {

namespace {

// Both ends count, so shapes that meet at an endpoint do intersect. A NaN fails the test.
inline bool InUnit(float t) { return t >= 0.0f && t <= 1.0f; }

inline int Sign(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

// Parameter of a point known to lie on the line start + t direction, read from one coordinate:
// x when the direction's x is not within epsilon of 0, else y.
inline float ParameterOn(const Point2D& p, const Point2D& start, const Vector2D& direction)
{
    // Dividing by an x near zero would lose the result on steep lines. With start (1, 1),
    // direction (0, 4) and point (1, 3), the y branch gives 2 / 4 = 0.5. The direction must not be
    // zero.
    if (std::fabs(direction.x) >= kEpsilon) return (p.x - start.x) / direction.x;
    return (p.y - start.y) / direction.y;
}

inline Point2D At(const Point2D& start, const Vector2D& direction, float t) { return start + direction * t; }

// Gives Lua a userdata that holds just the shape's address, with the metatable registered under
// scriptName. Lua does not own the shape, so it must outlive each script value that refers to it.
// The returned 1 is the number of values left on the stack.
int PushAddress(lua_State* state, void* shape, const char* scriptName)
{
    void** slot = static_cast<void**>(lua_newuserdata(state, sizeof(void*)));
    *slot = shape;
    lua_getfield(state, LUA_REGISTRYINDEX, scriptName);
    // The metatable is on top of the stack and the userdata just below it, at -2; this call pops
    // the metatable.
    lua_setmetatable(state, -2);
    return 1;
}

enum class Reach { Segment, Ray, Line };

inline bool Reaches(Reach reach, float t)
{
    switch (reach) {
    case Reach::Segment: return InUnit(t);
    case Reach::Ray: return t >= 0.0f;
    case Reach::Line: return true;
    }
    return false;
}

// The constant term is left out because the roots need only a, b and the discriminant.
struct Quadratic {
    float a;
    float b;
    float discriminant;
};

// Coefficients of |start + t dir - centre|^2 = radius^2.
Quadratic CircleQuadratic(const Point2D& start, const Vector2D& dir, const Circle2D& circle)
{
    // For a start of (-5, 0), a direction of (10, 0) and a circle of radius 3 at the origin, a is
    // 100, b is -100 and c is 16, so the discriminant is 10000 - 6400 = 3600.
    const Vector2D toStart = start - circle.centre;
    const float a = dir.Dot(dir);
    const float b = 2.0f * dir.Dot(toStart);
    const float c = toStart.Dot(toStart) - circle.radius * circle.radius;
    const float discriminant = b * b - 4.0f * a * c;
    return Quadratic{a, b, discriminant};
}

// Shared by the segment, ray and line tests, whose codes differ: two crossings are Hit for a line
// but TwoPoints for the others, and a single contact is OnePoint for a ray but Touching for the
// others.
int StraightToCircle(Reach reach, const Point2D& start, const Vector2D& dir, const Circle2D& circle, Point2D& p1,
                     Point2D& p2)
{
    const Quadratic q = CircleQuadratic(start, dir, circle);
    if (q.discriminant < 0.0f) return Result::None;
    const float twoA = 2.0f * q.a;
    if (q.discriminant > 0.0f) {
        const float root = std::sqrt(q.discriminant);
        // a is a squared length, so t1 is the smaller root and p1 the crossing nearer the start.
        // With the numbers from CircleQuadratic the root is 60, giving t = 0.2 and 0.8, the points
        // (-3, 0) and (3, 0).
        const float t1 = (-q.b - root) / twoA;
        const float t2 = (root - q.b) / twoA;
        if (reach == Reach::Line) {
            p1 = At(start, dir, t1);
            p2 = At(start, dir, t2);
            return Result::Hit;
        }
        if (Reaches(reach, t1)) {
            p1 = At(start, dir, t1);
            if (Reaches(reach, t2)) {
                p2 = At(start, dir, t2);
                return Result::TwoPoints;
            }
            return Result::OnePoint;
        }
        // The start lies inside the circle, or past the first crossing, so the only point goes
        // into p1 and p2 stays untouched.
        if (Reaches(reach, t2)) {
            p1 = At(start, dir, t2);
            return Result::OnePoint;
        }
        // Also reached by a segment that lies wholly inside the circle: its line crosses, but
        // beyond both ends.
        return Result::None;
    }
    // A double root (the discriminant may also be NaN for a degenerate shape: no contact then).
    if (q.discriminant != 0.0f) return Result::None;
    // A segment or ray of zero length makes this 0 / 0, and the NaN then fails Reaches.
    const float t = -q.b / twoA;
    if (!Reaches(reach, t)) return Result::None;
    p1 = At(start, dir, t);
    return reach == Reach::Ray ? Result::OnePoint : Result::Touching;
}

bool StraightTangent(Reach reach, const Point2D& start, const Vector2D& dir, const Circle2D& circle, Point2D& point)
{
    const Quadratic q = CircleQuadratic(start, dir, circle);
    // Accepts a near miss, where StraightToCircle wants an exact zero, so the two can disagree on
    // a grazing shape. The discriminant grows with the squared length of dir: at length 1 the
    // squared distance and squared radius may differ by 0.000125, at length 10 by a hundredth of
    // that.
    if (!NearZero(q.discriminant)) return false;
    const float t = -q.b / (2.0f * q.a);
    if (!Reaches(reach, t)) return false;
    point = At(start, dir, t);
    return true;
}

// acos of the cosine between two unit-made directions; rounding can push the quotient just past
// +-1, which would give NaN for parallel directions.
float AngleOf(const Vector2D& u, const Vector2D& v)
{
    const float cosine = u.Dot(v) / (u.Length() * v.Length());
    // Zero lengths give 0 / 0. NaN cannot be ordered by clamp, so it goes straight through to the
    // caller.
    if (std::isnan(cosine)) return std::acos(cosine);
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

// Degrees from 0 to 180. Direction matters even for lines: (1, 0) against (-1, 0) gives 180, not
// 0.
float StraightAngleDegrees(const Vector2D& d1, const Vector2D& d2)
{
    Vector2D u;
    Vector2D v;
    Normalized(u, d1);
    Normalized(v, d2);
    return AngleOf(u, v) * kRadToDeg;
}

// Ray-or-line against a line: den within epsilon of 0 means parallel (20) or the same line (19).
inline int ParallelOrSame(const Vector2D& d, const Point2D& p, const Point2D& other)
{
    // The offset is compared with exactly zero, so any rounding left in it makes two lines
    // Parallel instead of Coincident.
    return Cross(d, other - p) != 0.0f ? Result::Parallel : Result::Coincident;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// LineSegment2D

int LineSegment2D::PushToLua(lua_State* state) { return PushAddress(state, this, "LineSegment2D"); }

// Hit writes point, Coincident writes the shared part to segment, and the other codes write
// nothing.
int LineSegment2D::ClassifyToLineSegment(const LineSegment2D& other, Point2D& point, LineSegment2D& segment) const
{
    const Point2D& a1 = a;
    const Point2D& a2 = b;
    const Point2D& b1 = other.a;
    const Point2D& b2 = other.b;
    const Vector2D dA = a2 - a1;
    const Vector2D dB = b2 - b1;

    const float den = Cross(dA, dB);
    if (den > kEpsilon || den < -kEpsilon) {
        // t runs along this segment and u along the other. For (0, 0)-(4, 0) and (2, -1)-(2, 1),
        // den is 8 and both are 0.5, so the point is (2, 0).
        const float t = -((dB.y * (a1.x - b1.x) - dB.x * (a1.y - b1.y)) / den);
        const float u = -((dA.y * (a1.x - b1.x) - dA.x * (a1.y - b1.y)) / den);
        if (InUnit(t) && InUnit(u)) {
            point = a1 + dA * t;
            return Result::Hit;
        }
        return Result::None;
    }

    // Parallel; this test alone allows a distance of 1 (in cross-product units) for collinear.
    const float offLine = Cross(b1 - a1, dA);
    // The cross product is the distance times this segment's length, so a segment of length 10
    // accepts a gap of 0.1 and a shorter one accepts more.
    if (offLine < -1.0f || offLine > 1.0f) return Result::Parallel;

    const int k = Sign(dA.Dot(dB));
    // The ends of the shorter segment are measured along the longer one. The other way round, a
    // segment containing the other could have both ends out of range and look apart.
    if (dB.Length() < dA.Length()) {
        const bool in1 = InUnit(ParameterOn(b1, a1, dA));
        const bool in2 = InUnit(ParameterOn(b2, a1, dA));
        if (in1 && in2) {
            segment = LineSegment2D(b1, b2);
            return Result::Coincident;
        }
        if (in1 || in2) {
            if (k == 0) return Result::CollinearApart;
            // From the inner end of the other segment to the end of this one in its direction;
            // built before writing, as segment may be one of the operands.
            const bool towardsA2 = in1 ? (k == 1) : (k == -1);
            const LineSegment2D overlap(in1 ? b1 : b2, towardsA2 ? a2 : a1);
            segment = overlap;
            return Result::Coincident;
        }
        return Result::CollinearApart;
    }

    // Same steps with the roles exchanged; segments of equal length come here too.
    const bool in1 = InUnit(ParameterOn(a1, b1, dB));
    const bool in2 = InUnit(ParameterOn(a2, b1, dB));
    if (in1 && in2) {
        segment = LineSegment2D(a1, a2);
        return Result::Coincident;
    }
    if (in1 || in2) {
        if (k == 0) return Result::CollinearApart;
        const bool towardsB2 = in1 ? (k == 1) : (k == -1);
        const LineSegment2D overlap(in1 ? a1 : a2, towardsB2 ? b2 : b1);
        segment = overlap;
        return Result::Coincident;
    }
    return Result::CollinearApart;
}

// Answers like ClassifyToLineSegment without building the point or overlap. Its collinear test is
// exact, so two segments of length 10 lying 0.05 apart are Parallel here, while the other method
// treats them as collinear.
int SegmentsIntersect(const LineSegment2D& s1, const LineSegment2D& s2)
{
    const Point2D& a1 = s1.a;
    const Point2D& b1 = s2.a;
    const Vector2D dA = s1.b - s1.a;
    const Vector2D dB = s2.b - s2.a;

    const float den = Cross(dA, dB);
    if (den > kEpsilon || den < -kEpsilon) {
        const float t = -((dB.y * (a1.x - b1.x) - dB.x * (a1.y - b1.y)) / den);
        const float u = -((dA.y * (a1.x - b1.x) - dA.x * (a1.y - b1.y)) / den);
        return (InUnit(t) && InUnit(u)) ? Result::Hit : Result::None;
    }
    if (Cross(b1 - a1, dA) != 0.0f) return Result::Parallel;

    bool in1;
    bool in2;
    if (dB.Length() < dA.Length()) {
        in1 = InUnit(ParameterOn(s2.a, a1, dA));
        in2 = InUnit(ParameterOn(s2.b, a1, dA));
    } else {
        in1 = InUnit(ParameterOn(s1.a, b1, dB));
        in2 = InUnit(ParameterOn(s1.b, b1, dB));
    }
    if (in1 && in2) return Result::Coincident;
    // One end inside is enough, unless the dot product is 0 and leaves no direction to extend
    // along.
    if ((in1 || in2) && Sign(dA.Dot(dB)) != 0) return Result::Coincident;
    return Result::CollinearApart;
}

int LineSegment2D::ClassifyToRay(const Ray2D& ray, Point2D& point, LineSegment2D& segment) const
{
    const Point2D& a1 = a;
    const Point2D& a2 = b;
    const Point2D& o = ray.origin;
    const Vector2D& r = ray.direction;
    const Vector2D dA = a2 - a1;

    const float den = Cross(dA, r);
    if (den > kEpsilon || den < -kEpsilon) {
        const float t = -((r.y * (a1.x - o.x) - r.x * (a1.y - o.y)) / den);
        const float s = -((dA.y * (a1.x - o.x) - dA.x * (a1.y - o.y)) / den);
        // s is the position along the ray and has no upper limit; t must stay within the segment.
        if (s >= 0.0f && InUnit(t)) {
            point = a1 + dA * t;
            return Result::Hit;
        }
        return Result::None;
    }
    if (Cross(o - a1, dA) != 0.0f) return Result::Parallel;

    // Positions of both ends along the ray, where negative means behind its origin. The cases
    // below depend on these signs.
    const float s1 = ParameterOn(a1, o, r);
    const float s2 = ParameterOn(a2, o, r);
    if (s1 > 0.0f && s2 >= 0.0f) {
        segment.a = a1;
        segment.b = a2;
        return Result::Coincident;
    }
    // The ray starts within the segment, so the overlap runs from the end ahead to the origin. For
    // a ray from (0, 0) along +x and a segment (3, 0)-(-2, 0), it is (3, 0)-(0, 0).
    if (s1 > 0.0f && s2 < 0.0f) {
        segment.a = a1;
        segment.b = o;
        return Result::Coincident;
    }
    // Also covers a segment that starts exactly at the origin and runs ahead: the overlap is then
    // the whole segment, with its ends exchanged.
    if (s1 <= 0.0f && s2 > 0.0f) {
        segment.a = a2;
        segment.b = o;
        return Result::Coincident;
    }
    // Here and in the next case the segment lies behind the ray and touches only its origin, so
    // the result is a point, not an overlap.
    if (s1 == 0.0f && s2 <= 0.0f) {
        point = a1;
        return Result::Hit;
    }
    if (s1 < 0.0f && s2 == 0.0f) {
        point = a2;
        return Result::Hit;
    }
    return Result::CollinearApart;
}

int LineSegment2D::ClassifyToLine(const Line2D& line, Point2D& point) const
{
    const Point2D& a1 = a;
    const Point2D& o = line.point;
    const Vector2D& r = line.direction;
    const Vector2D dA = b - a;

    const float den = Cross(dA, r);
    if (NearZero(den)) return Cross(dA, o - a1) != 0.0f ? Result::Parallel : Result::Coincident;
    // The line is unbounded, so only the position on the segment is checked. For (0, 0)-(4, 0) and
    // a line through (1, 5) along (0, 1), den is 4 and t is 0.25, giving (1, 0).
    const float t = -((r.y * a1.x - r.x * a1.y + r.x * o.y - r.y * o.x) / den);
    if (!InUnit(t)) return Result::None;
    point = a1 + dA * t;
    return Result::Hit;
}

int LineSegment2D::ClassifyToCircle(const Circle2D& circle, Point2D& p1, Point2D& p2) const
{
    return StraightToCircle(Reach::Segment, a, b - a, circle, p1, p2);
}

bool LineSegment2D::Tangent(const Circle2D& circle, Point2D& point) const
{
    return StraightTangent(Reach::Segment, a, b - a, circle, point);
}

bool LineSegment2D::Perpendicular(const LineSegment2D& other) const
{
    return NearZero(Direction().Dot(other.Direction()));
}

bool LineSegment2D::Parallel(const LineSegment2D& other) const
{
    return NearZero(Cross(Direction(), other.Direction()));
}

bool LineSegment2D::Alligned(const LineSegment2D& other) const
{
    // Parallel allows a tolerance, but the offset between the segments must give exactly 0.
    return Parallel(other) && Cross(Direction(), other.a - a) == 0.0f;
}

// Returns radians, while the ray and line versions return degrees.
float LineSegment2D::AngleBetween(const LineSegment2D& other) const
{
    Vector2D u = Direction();
    Vector2D v = other.Direction();
    u.Normalize();
    v.Normalize();
    return AngleOf(u, v);
}

void LineSegment2D::Save(Core::File& file) const
{
    file.WriteValue(a.x);
    file.WriteValue(a.y);
    file.WriteValue(b.x);
    file.WriteValue(b.y);
}

void LineSegment2D::Load(Core::File& file)
{
    // The values are collected first, so a failed read leaves the segment as it was.
    float v[4];
    for (float& f : v)
        if (!file.ReadValue(f)) return;
    a = Point2D(v[0], v[1]);
    b = Point2D(v[2], v[3]);
}

// ---------------------------------------------------------------------------------------------
// Circle2D

int Circle2D::PushToLua(lua_State* state) { return PushAddress(state, this, "Circle2D"); }

int Circle2D::ClassifyToCircle(const Circle2D& other, Point2D& p1, Point2D& p2) const
{
    const Point2D& c1 = centre;
    const float r1 = radius;
    const float r2 = other.radius;
    const Vector2D v = other.centre - c1;
    const float d2 = v.Dot(v);
    const float d = std::sqrt(d2);

    // Contains means that other lies inside this circle and Inside the reverse. Both return before
    // any point is computed.
    if (d + r2 < r1) return Result::Contains;
    if (r1 + d < r2) return Result::Inside;
    // Identical circles must leave here, because d is 0 for them and the steps below divide by it.
    if (centre == other.centre && r1 == r2) return Result::Coincident;

    const float inner = r1 - r2;
    const float outer = r1 + r2;
    int result;
    // Squared distances are compared exactly, so a contact that is slightly off through rounding
    // is classed as TwoPoints or Outside.
    if (d2 == inner * inner) result = Result::TouchingInside;
    else if (d2 > outer * outer) return Result::Outside;
    else if (d2 == outer * outer) result = Result::TouchingOutside;
    else result = Result::TwoPoints;

    // s is the signed distance from this centre, towards the other, to the line through the
    // crossings. For two circles of radius 5 with centres (0, 0) and (8, 0), s is 64 / 16 = 4.
    const float s = (d2 + r1 * r1 - r2 * r2) / (2.0f * d);
    Vector2D n = v;
    n.Normalize();
    const Point2D base = c1 + n * s;
    if (result != Result::TwoPoints) {
        p1 = base;
        return result;
    }
    // h is half the chord. In the same example it is sqrt(25 - 16) = 3, so the points are (4, 3)
    // and (4, -3).
    const float h = std::sqrt(r1 * r1 - s * s);
    Vector2D m(-v.y, v.x);
    m.Normalize();
    p1 = base + m * h;
    p2 = base - m * h;
    return result;
}

int Circle2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D& p1, Point2D& p2) const
{
    return segment.ClassifyToCircle(*this, p1, p2);
}

void Circle2D::Save(Core::File& file) const
{
    file.WriteValue(centre.x);
    file.WriteValue(centre.y);
    file.WriteValue(radius);
}

void Circle2D::Load(Core::File& file)
{
    // As for segments, a failed read changes nothing.
    float v[3];
    for (float& f : v)
        if (!file.ReadValue(f)) return;
    centre = Point2D(v[0], v[1]);
    radius = v[2];
}

// ---------------------------------------------------------------------------------------------
// Ray2D

int Ray2D::PushToLua(lua_State* state) { return PushAddress(state, this, "Ray2D"); }

int Ray2D::ClassifyToRay(const Ray2D& other, Point2D& point, LineSegment2D& segment, Ray2D& ray) const
{
    const Point2D& o1 = origin;
    const Vector2D& r1 = direction;
    const Point2D& o2 = other.origin;
    const Vector2D& r2 = other.direction;

    const float den = Cross(r1, r2);
    if (den > kEpsilon || den < -kEpsilon) {
        // t1 is the position on this ray and t2 on the other; a negative one means that the lines
        // cross behind that origin.
        const float t1 = -((r2.x * o2.y + o1.x * r2.y - r2.x * o1.y - o2.x * r2.y) / den);
        const float t2 = -((r1.x * o2.y + o1.x * r1.y - o2.x * r1.y - o1.y * r1.x) / den);
        if (t1 >= 0.0f && t2 >= 0.0f) {
            point = o1 + r1 * t1;
            return Result::Hit;
        }
        return Result::None;
    }
    if (Cross(r1, o2 - o1) != 0.0f) return Result::Parallel;

    // s1 places this origin along the other ray, and s2 the other origin along this one. Above 0,
    // that origin lies ahead on the ray it is measured against.
    const float s1 = ParameterOn(o1, o2, r2);
    const float s2 = ParameterOn(o2, o1, r1);
    const int k = Sign(r1.Dot(r2));
    if (s1 > 0.0f || s2 > 0.0f) {
        if (k == 1) {
            // With equal directions the shared part is the ray that starts further on. For origins
            // (3, 0) and (0, 0), both facing +x, s1 is 3, so it is this ray.
            ray = (s1 > 0.0f) ? *this : other;
            return Result::RaysOverlapRay;
        }
        // Rays facing each other share the stretch between their origins. Facing away, both
        // positions are negative and the result is CollinearApart.
        segment.a = o1;
        segment.b = o2;
        return Result::RaysOverlapSegment;
    }
    if (s1 == 0.0f) {
        point = o1;
        return Result::Hit;
    }
    if (s2 == 0.0f) {
        point = o2;
        return Result::Hit;
    }
    return Result::CollinearApart;
}

int Ray2D::ClassifyToCircle(const Circle2D& circle, Point2D& p1, Point2D& p2) const
{
    return StraightToCircle(Reach::Ray, origin, direction, circle, p1, p2);
}

bool Ray2D::Tangent(const Circle2D& circle, Point2D& point) const
{
    return StraightTangent(Reach::Ray, origin, direction, circle, point);
}

// The tolerance applies to the products as they stand, not divided by the lengths, so long
// directions make these perpendicular and parallel tests stricter.
bool Ray2D::Perpendicular(const Ray2D& other) const { return NearZero(direction.Dot(other.direction)); }
bool Ray2D::Perpendicular(const Line2D& other) const { return NearZero(direction.Dot(other.direction)); }
bool Ray2D::Parallel(const Ray2D& other) const { return NearZero(Cross(direction, other.direction)); }
bool Ray2D::Parallel(const Line2D& other) const { return NearZero(Cross(direction, other.direction)); }
float Ray2D::AngleBetween(const Ray2D& other) const { return StraightAngleDegrees(direction, other.direction); }
float Ray2D::AngleBetween(const Line2D& other) const { return StraightAngleDegrees(direction, other.direction); }

int Ray2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D& point, LineSegment2D& overlap) const
{
    // Delegates to the segment, so both call orders give the same code and outputs.
    return segment.ClassifyToRay(*this, point, overlap);
}

int Ray2D::ClassifyToLine(const Line2D& line, Point2D& point) const { return line.ClassifyToRay(*this, point); }

// ---------------------------------------------------------------------------------------------
// Line2D

int Line2D::PushToLua(lua_State* state) { return PushAddress(state, this, "Line2D"); }

int Line2D::ClassifyToLine(const Line2D& other, Point2D& crossing) const
{
    const Point2D& p = point;
    const Vector2D& d = direction;
    const Point2D& p2 = other.point;
    const Vector2D& d2 = other.direction;
    const float den = Cross(d, d2);
    // crossing is left untouched for parallel and identical lines.
    if (NearZero(den)) return ParallelOrSame(d, p, p2);
    const float t = -((d2.y * p.x - d2.x * p.y + d2.x * p2.y - d2.y * p2.x) / den);
    crossing = p + d * t;
    return Result::Hit;
}

int Line2D::ClassifyToRay(const Ray2D& ray, Point2D& crossing) const
{
    const Point2D& p = point;
    const Vector2D& d = direction;
    const Point2D& o = ray.origin;
    const Vector2D& r = ray.direction;
    const float den = Cross(d, r);
    if (NearZero(den)) return ParallelOrSame(d, p, o);
    const float s = -((d.y * p.x - d.y * o.x - d.x * p.y + d.x * o.y) / den);
    // Solved for the ray's own parameter, since only the ray has an end. For the x axis and a ray
    // from (2, 3) along (0, -1), den is -1 and s is 3, so the crossing is (2, 0).
    if (s < 0.0f) return Result::None;
    crossing = o + r * s;
    return Result::Hit;
}

int Line2D::ClassifyToCircle(const Circle2D& circle, Point2D& p1, Point2D& p2) const
{
    return StraightToCircle(Reach::Line, point, direction, circle, p1, p2);
}

bool Line2D::Tangent(const Circle2D& circle, Point2D& touch) const
{
    return StraightTangent(Reach::Line, point, direction, circle, touch);
}

bool Line2D::Perpendicular(const Ray2D& other) const { return NearZero(direction.Dot(other.direction)); }
bool Line2D::Perpendicular(const Line2D& other) const { return NearZero(direction.Dot(other.direction)); }
bool Line2D::Parallel(const Ray2D& other) const { return NearZero(Cross(direction, other.direction)); }
bool Line2D::Parallel(const Line2D& other) const { return NearZero(Cross(direction, other.direction)); }
float Line2D::AngleBetween(const Ray2D& other) const { return StraightAngleDegrees(direction, other.direction); }
float Line2D::AngleBetween(const Line2D& other) const { return StraightAngleDegrees(direction, other.direction); }

int Line2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D& crossing) const
{
    return segment.ClassifyToLine(*this, crossing);
}

} // namespace Math
