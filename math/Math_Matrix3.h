// Row-major 3x3 matrix: the 2D affine transform of physics and collision.
// m0 m1 m2 / m3 m4 m5 / m6 m7 m8; the translation is (m[2], m[5]).
#pragma once

#include "math/Math_Vector2D.h"

namespace Core { class File; }

namespace Math {

struct Matrix3 {
    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    constexpr Matrix3() = default;
    constexpr Matrix3(const Matrix3&) = default;
    constexpr Matrix3& operator=(const Matrix3&) = default;

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }

    void SetIdentity();

    // this x other
    Matrix3 operator*(const Matrix3& other) const;
    Matrix3 operator*(float s) const;
    // x' = m0 x + m1 y + m6, y' = m3 x + m4 y + m7 (translation read from the last row).
    Point2D TransformColumnMajor(const Point2D& p) const;

    static Matrix3 Translation(float tx, float ty);
    static Matrix3 Translation(const Vector2D& t);
    static Matrix3 Rotation(float degrees);
    // dst = inverse of src; dst is left untouched when |det| < kEpsilon. src and dst must differ.
    static void Inverse(const Matrix3& src, Matrix3& dst);

    // m0..m8, 4 bytes each.
    void Save(Core::File& file) const;
    void Load(Core::File& file);
};

Matrix3 operator*(float s, const Matrix3& matrix);
// x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5
Point2D operator*(const Matrix3& matrix, const Point2D& p);

} // namespace Math
