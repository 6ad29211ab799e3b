/*
 * Measures distances from a 2D point, places it against a circle, projects it onto straight lines
 * and stores the pair. Each projection writes the foot of the perpendicular through its last
 * parameter and returns the distance to that foot. The ray and line overloads share one helper,
 * while Save and Load go through the free functions that fix the order of x and y.
 */
#include "math/Math_Vector2D.h"

#include <cmath>

#include "core/Core_File.h"
#include "math/Math_Classification.h"
#include "math/Math_Common.h"
#include "math/Math_Shapes2D.h"

namespace Math {

float Vector2D::Distance(const Vector2D& other) const
{
    const float dx = x - other.x;
    const float dy = y - other.y;
    const float squares = dx * dx + dy * dy;
    return std::sqrt(squares);
}

int Vector2D::ClassifyToCircle(const Circle2D& circle) const
{
    const float d = Distance(circle.centre);
    if (circle.radius < d) return Result::Outside;
    if (circle.radius > d) return Result::Inside;
    return Result::Hit;
}

float Vector2D::DistanceToLine(const Vector2D& linePoint, const Vector2D& direction, Vector2D& foot) const
{
    const float c = direction.Dot(direction);
    // Both dot products carry the length of direction, so dividing by c removes it and direction
    // need not be a unit vector. Point (3, 4), linePoint (0, 0) and direction (2, 0) give c = 4, t
    // = 6, foot (3, 0) and distance 4.
    const float t = direction.Dot(*this - linePoint);
    foot.x = direction.x / c * t + linePoint.x;
    foot.y = t * (direction.y / c) + linePoint.y;
    return Distance(foot);
}

namespace {

float DistanceToStraight(const Vector2D& p, const Vector2D& origin, const Vector2D& direction, Vector2D& foot)
{
    const float c = direction.Dot(direction);
    // A zero c leaves foot unwritten, so the result is then the distance to whatever point the
    // caller put there.
    if (c != 0.0f) {
        const float t = direction.Dot(p - origin);
        foot.x = direction.x / c * t + origin.x;
        foot.y = t * (direction.y / c) + origin.y;
    }
    return p.Distance(foot);
}

} // namespace

float Vector2D::DistanceToRay(const Ray2D& ray, Vector2D& foot) const
{
    return DistanceToStraight(*this, ray.origin, ray.direction, foot);
}

float Vector2D::DistanceToRay(const Line2D& line, Vector2D& foot) const
{
    return DistanceToStraight(*this, line.point, line.direction, foot);
}

void Vector2D::Save(Core::File& file) const { WriteVector2D(file, *this); }

// The stream's state is not passed on here; a caller learns of a short read from file.Failed().
void Vector2D::Load(Core::File& file) { ReadVector2D(file, *this); }



Vector2D& Normalized(Vector2D& dst, const Vector2D& src)
{
    const Vector2D source = src; // dst and src may be the same vector
    // Zero goes in before the length test, so it stands as the result when the source has no
    // length.
    dst.SetZero();
    const float length = source.Length();
    if (length != 0.0f) {
        dst.x = source.x / length;
        dst.y = source.y / length;
    }
    return dst;
}

Core::File& WriteVector2D(Core::File& file, const Vector2D& v)
{
    file.WriteValue(v.x);
    file.WriteValue(v.y);
    return file;
}

Core::File& ReadVector2D(Core::File& file, Vector2D& v)
{
    // Both values or neither: a short stream leaves v as it was.
    float x = 0.0f;
    float y = 0.0f;
    if (file.ReadValue(x) && file.ReadValue(y)) {
        v.x = x;
        v.y = y;
    }
    return file;
}

} // namespace Math
