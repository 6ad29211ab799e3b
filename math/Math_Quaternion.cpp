/*
 * Composes rotations and turns them into matrices. FromAxisAngle builds a unit quaternion,
 * operator*= combines two, and ToMatrix expects unit length, so Normalize should follow long
 * chains of products, where rounding builds up.
 */
#include "math/Math_Quaternion.h"

#include <cmath>

#include "math/Math_Common.h"

namespace Math {

Quaternion& Quaternion::operator*=(const Quaternion& r)
{
    // Each component needs all four old ones, so the product reads from copies while this is
    // overwritten.
    const Quaternion q = *this;
    const Quaternion o = r; // r may be *this
    w = q.w * o.w - q.x * o.x - q.y * o.y - q.z * o.z;
    x = q.w * o.x + q.x * o.w + q.y * o.z - q.z * o.y;
    y = q.w * o.y - q.x * o.z + q.y * o.w + q.z * o.x;
    z = q.w * o.z + q.x * o.y - q.y * o.x + q.z * o.w;
    return *this;
}

void Quaternion::Normalize()
{
    const float squares = w * w + x * x + y * y + z * z;
    const float n = std::sqrt(squares);
    if (n == 0.0f) return;
    const float inv = 1.0f / n;
    w *= inv;
    x *= inv;
    y *= inv;
    z *= inv;
}

void Quaternion::ToMatrix(Matrix4& out) const
{
    float* e = out.e;
    // These formulas hold only for a unit quaternion. For 90 degrees about z, w and z are about
    // 0.7071, so e[1] is -1 and e[4] is 1, the opposite signs to Matrix4::RotationZ(90).
    e[0] = 1.0f - 2.0f * (z * z + y * y);
    e[1] = 2.0f * (x * y - z * w);
    e[2] = 2.0f * (x * z + y * w);
    e[3] = 0.0f;
    e[4] = 2.0f * (x * y + z * w);
    e[5] = 1.0f - 2.0f * (z * z + x * x);
    e[6] = 2.0f * (y * z - x * w);
    e[7] = 0.0f;
    e[8] = 2.0f * (x * z - y * w);
    e[9] = 2.0f * (y * z + x * w);
    e[10] = 1.0f - 2.0f * (x * x + y * y);
    e[11] = 0.0f;
    e[12] = 0.0f;
    e[13] = 0.0f;
    e[14] = 0.0f;
    e[15] = 1.0f;
}

void Quaternion::FromAxisAngle(const Vector3D& axis, float degrees)
{
    *this = Quaternion();
    // A quaternion turns by twice the angle it stores, hence the half angle.
    const float h = degrees * kHalfDegToRad;
    Vector3D unit = axis;
    unit.Normalize();
    const float s = std::sin(h);
    x = s * unit.x;
    y = s * unit.y;
    z = s * unit.z;
    w = std::cos(h);
    Normalize();
}

} // namespace Math
