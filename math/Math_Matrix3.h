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

    // this x other. Defined here with the point product below: every swept point goes through them.
    Matrix3 operator*(const Matrix3& other) const
    {
        Matrix3 r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                float sum = m[i * 3 + 0] * other.m[0 * 3 + j];
                sum = sum + m[i * 3 + 1] * other.m[1 * 3 + j];
                sum = sum + m[i * 3 + 2] * other.m[2 * 3 + j];
                r.m[i * 3 + j] = sum;
            }
        }
        return r;
    }
    Matrix3 operator*(float s) const;
    // x' = m0 x + m1 y + m6, y' = m3 x + m4 y + m7 (translation read from the last row).
    Point2D TransformColumnMajor(const Point2D& p) const;

    // Inline, so that a product with a translation drops the terms that cannot change a value (a
    // constant 0 times a constant) and keeps every one that can (a position times 0 may be -0).
    static Matrix3 Translation(float tx, float ty)
    {
        Matrix3 r;
        r.m[2] = tx;
        r.m[5] = ty;
        return r;
    }
    static Matrix3 Translation(const Vector2D& t) { return Translation(t.x, t.y); }
    static Matrix3 Rotation(float degrees);
    // dst = inverse of src; dst is left untouched when |det| < kEpsilon. src and dst must differ.
    static void Inverse(const Matrix3& src, Matrix3& dst);

    // m0..m8, 4 bytes each.
    void Save(Core::File& file) const;
    void Load(Core::File& file);
};

Matrix3 operator*(float s, const Matrix3& matrix);
// x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5
inline Point2D operator*(const Matrix3& matrix, const Point2D& p)
{
    const float* m = matrix.m;
    return Point2D(m[0] * p.x + m[1] * p.y + m[2], m[3] * p.x + m[4] * p.y + m[5]);
}

} // namespace Math
