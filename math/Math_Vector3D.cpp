/*
 * Gives the 3D vector its length, in-place normalisation, side of a plane and the two products.
 */
#include "math/Math_Vector3D.h"

#include <cmath>

#include "math/Math_Classification.h"
#include "math/Math_Common.h"
#include "math/Math_Plane.h"

namespace Math {

float Vector3D::Length() const
{
    const float squares = x * x + y * y + z * z;
    return std::sqrt(squares);
}

void Vector3D::Normalize()
{
    const float length = Length();
    if (length != 0.0f) {
        x = x / length;
        y = y / length;
        z = z / length;
    }
}

int Vector3D::ClassifyToPlane(const Plane& plane) const
{
    const Vector3D offset = *this - plane.point;
    // Near the plane's stored point (not the plane itself) counts as on the plane.
    if (offset.Length() < kPointEpsilon) return Result::Hit;
    // Only the sign is used, so the normal's length does not matter. With the plane's point at (0,
    // 0, 0) and normal (0, 0, 1), the vector (5, 0, -2) gives side -2 and is Behind.
    const float side = Dot(offset, plane.normal);
    if (side > 0.0f) return Result::Front;
    if (side < 0.0f) return Result::Behind;
    return Result::Hit;
}

float Dot(const Vector3D& u, const Vector3D& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }

Vector3D Cross(const Vector3D& u, const Vector3D& v)
{
    // Swapping u and v flips the sign of every component.
    return Vector3D(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
}

} // namespace Math
