// Column-major 4x4 matrix, the layout OpenGL loads directly: element k lies in column k / 4 and
// row k % 4; the translation is (e[12], e[13], e[14]).
#pragma once

#include <cmath>

#include "math/Math_Color.h"
#include "math/Math_Common.h"
#include "math/Math_Vector3D.h"

namespace Core { class File; }

namespace Math {

struct Matrix4 {
    float e[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    constexpr Matrix4() = default;
    constexpr Matrix4(const Matrix4&) = default;
    constexpr Matrix4& operator=(const Matrix4&) = default;

    float& operator[](int i) { return e[i]; }
    float operator[](int i) const { return e[i]; }
    const float* Data() const { return e; }
    bool operator==(const Matrix4& o) const;

    void SetIdentity();
    static Matrix4 Identity();
    static Matrix4 Zero();
    static Matrix4 Translation(float x, float y, float z);
    static Matrix4 Scale(float sx, float sy, float sz);
    // Inline, so that a caller reading only some elements of the rotation builds only those.
    void SetRotationZ(float degrees)
    {
        const float a = degrees * kDegToRad;
        const float c = std::cos(a);
        const float s = std::sin(a);
        for (float& v : e) v = 0.0f;
        e[0] = c;
        e[1] = s;
        e[4] = -s;
        e[5] = c;
        e[10] = 1.0f;
        e[15] = 1.0f;
    }
    static Matrix4 RotationZ(float degrees)
    {
        Matrix4 r;
        r.SetRotationZ(degrees);
        return r;
    }
    static Matrix4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // The depth mapping is fixed (z' = -z): there are no near and far arguments.
    static Matrix4 Orthographic(float left, float right, float bottom, float top);

    // this x other in matrix terms.
    Matrix4 operator*(const Matrix4& other) const;
    Matrix4 operator*(float s) const;

    void Transpose();
    float Determinant() const;
    // In place; a matrix whose determinant is exactly 0 is left as it was.
    void Invert();
    // out = inverse of m when |det| >= kEpsilon, else out = m.
    static void GetInverse(Matrix4& out, const Matrix4& m);
};

// Transforms a point (with translation, no division by w).
Vector3D operator*(const Matrix4& matrix, const Vector3D& p);
// Matrix times 4-vector (a, b, c, d).
Color operator*(const Matrix4& matrix, const Color& v);
Vector4D operator*(const Matrix4& matrix, const Vector4D& v);

// The 16 floats as one 64-byte write / read, e0 first.
Core::File& WriteMatrix4(Core::File& file, const Matrix4& m);
Core::File& ReadMatrix4(Core::File& file, Matrix4& m);

} // namespace Math
