// Rotation quaternion {w, x, y, z} of the camera code.
#pragma once

#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"

namespace Math {

struct Quaternion {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float pw, float px, float py, float pz) : w(pw), x(px), y(py), z(pz) {}
    constexpr Quaternion(const Quaternion&) = default;
    constexpr Quaternion& operator=(const Quaternion&) = default;

    // this = this x r (Hamilton product).
    Quaternion& operator*=(const Quaternion& r);
    // Unchanged when the norm is exactly 0.
    void Normalize();
    // Writes the rotation (the transpose of the textbook form, as the camera expects) into out.
    void ToMatrix(Matrix4& out) const;
    // Sets this from an axis (normalised here) and an angle in degrees.
    void FromAxisAngle(const Vector3D& axis, float degrees);
};

} // namespace Math
