/*
 * Implements the column-major 4x4 matrix: factories for the usual transforms and projections,
 * products, inversion and raw storage. At hides the storage order, so Minor, Cofactor and Adjugate
 * work in rows and columns, and both inversion functions divide the adjugate by its determinant.
 * They differ in which determinants they refuse and in where the result goes. In a product the
 * right-hand matrix acts on a point first.
 */
#include "math/Math_Matrix4.h"

#include <cmath>

#include "core/Core_File.h"
#include "math/Math_Common.h"

namespace Math {

namespace {

// Element at (row, column) of the column-major storage.
inline float At(const Matrix4& m, int row, int column) { return m.e[column * 4 + row]; }

// Determinant of the 3x3 minor left when `skipRow` and `skipColumn` are removed.
float Minor(const Matrix4& m, int skipRow, int skipColumn)
{
    // Lists the three rows and columns that remain, in ascending order, which the signs of the
    // cofactors rely on. Skipping row 1 leaves rows 0, 2 and 3.
    int rows[3];
    int columns[3];
    for (int i = 0, r = 0; i < 4; ++i)
        if (i != skipRow) rows[r++] = i;
    for (int i = 0, c = 0; i < 4; ++i)
        if (i != skipColumn) columns[c++] = i;
    const float a = At(m, rows[0], columns[0]), b = At(m, rows[0], columns[1]), c = At(m, rows[0], columns[2]);
    const float d = At(m, rows[1], columns[0]), e = At(m, rows[1], columns[1]), f = At(m, rows[1], columns[2]);
    const float g = At(m, rows[2], columns[0]), h = At(m, rows[2], columns[1]), k = At(m, rows[2], columns[2]);
    return a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
}

inline float Cofactor(const Matrix4& m, int row, int column)
{
    const float minor = Minor(m, row, column);
    return ((row + column) % 2 == 0) ? minor : -minor;
}

// The adjugate (cofactors transposed) and the determinant from the first row's expansion.
float Adjugate(const Matrix4& m, Matrix4& adjugate)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            adjugate.e[row * 4 + column] = Cofactor(m, row, column); // lands at (column, row)
    float det = 0.0f;
    // The first row's cofactors were stored as column 0 of the adjugate, elements 0 to 3, so the
    // determinant needs no further minors.
    for (int column = 0; column < 4; ++column) det = det + At(m, 0, column) * adjugate.e[0 * 4 + column];
    return det;
}

} // namespace

bool Matrix4::operator==(const Matrix4& o) const
{
    // Compares values, not bytes: 0 equals -0, and a matrix holding a NaN does not equal itself.
    // There is no tolerance.
    for (int i = 0; i < 16; ++i)
        if (e[i] != o.e[i]) return false;
    return true;
}

void Matrix4::SetIdentity() { *this = Matrix4(); }

Matrix4 Matrix4::Identity() { return Matrix4(); }

Matrix4 Matrix4::Zero()
{
    Matrix4 r;
    for (float& v : r.e) v = 0.0f;
    return r;
}

Matrix4 Matrix4::Translation(float x, float y, float z)
{
    Matrix4 r;
    r.e[12] = x;
    r.e[13] = y;
    r.e[14] = z;
    return r;
}

Matrix4 Matrix4::Scale(float sx, float sy, float sz)
{
    Matrix4 r = Zero();
    r.e[0] = sx;
    r.e[5] = sy;
    r.e[10] = sz;
    r.e[15] = 1.0f;
    return r;
}

Matrix4 Matrix4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar)
{
    // Half the angle is turned into radians and its tangent taken in double, then rounded to float
    // once. A field of view of 90 degrees gives f = 1.
    const double halfAngle = static_cast<double>(fovYDegrees) * 0.5 * 0.017453292519943295;
    const float f = static_cast<float>(1.0 / std::tan(halfAngle));
    Matrix4 r = Zero();
    r.e[0] = f / aspect;
    r.e[5] = f;
    // Together with e[14] this maps the near plane to depth -1 and the far plane to 1. With near 1
    // and far 3, z = -3 gives 6 - 3 = 3, and dividing by w = 3 gives 1. zNear and zFar must
    // differ.
    r.e[10] = (zNear + zFar) / (zNear - zFar);
    r.e[14] = zNear * (2.0f * zFar) / (zNear - zFar);
    // Makes w equal to -z, the divisor that shrinks distant points.
    r.e[11] = -1.0f;
    r.e[15] = 0.0f;
    return r;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top)
{
    Matrix4 r = Zero();
    // With left 0 and right 800 the scale is 0.0025 and e[12] is -1, so x = 0 lands on -1 and x =
    // 800 on 1. bottom may be larger than top, which turns y over; equal limits would divide by
    // zero.
    r.e[0] = 2.0f / (right - left);
    r.e[12] = (right + left) / (left - right);
    r.e[5] = 2.0f / (top - bottom);
    r.e[13] = (top + bottom) / (bottom - top);
    r.e[10] = -1.0f;
    r.e[15] = 1.0f;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& other) const
{
    // Results collect in a separate matrix, because each operand element is needed for several
    // sums.
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = At(*this, row, 0) * At(other, 0, column);
            for (int k = 1; k < 4; ++k) sum = sum + At(*this, row, k) * At(other, k, column);
            r.e[column * 4 + row] = sum;
        }
    }
    return r;
}

Matrix4 Matrix4::operator*(float s) const
{
    Matrix4 r;
    for (int i = 0; i < 16; ++i) r.e[i] = e[i] * s;
    return r;
}

void Matrix4::Transpose()
{
    for (int row = 0; row < 4; ++row) {
        // Starting right of the diagonal swaps each pair once; a full loop would swap everything
        // back.
        for (int column = row + 1; column < 4; ++column) {
            const float t = e[column * 4 + row];
            e[column * 4 + row] = e[row * 4 + column];
            e[row * 4 + column] = t;
        }
    }
}

float Matrix4::Determinant() const
{
    float det = 0.0f;
    for (int column = 0; column < 4; ++column) det = det + At(*this, 0, column) * Cofactor(*this, 0, column);
    return det;
}

void Matrix4::Invert()
{
    Matrix4 adjugate;
    const float det = Adjugate(*this, adjugate);
    // Only an exact zero is refused, so small scales still invert here. Scale(0.05, 0.05, 0.05)
    // has a determinant near 0.000125: this function inverts it, while GetInverse copies it
    // unchanged.
    if (det == 0.0f) return;
    *this = adjugate * (1.0f / det);
}

void Matrix4::GetInverse(Matrix4& out, const Matrix4& m)
{
    // The local adjugate lets out and m be the same matrix.
    Matrix4 adjugate;
    const float det = Adjugate(m, adjugate);
    if (det > -kEpsilon && det < kEpsilon) {
        out = m;
        return;
    }
    out = adjugate * (1.0f / det);
}

Vector3D operator*(const Matrix4& matrix, const Vector3D& p)
{
    const float* e = matrix.e;
    // The fourth row is ignored, so a projection matrix gives clip coordinates without their w.
    // Use a 4-vector product when w is needed.
    return Vector3D(e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12],
                    e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
                    e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]);
}

// Unlike the point product, this keeps the fourth component. Frustum::Transform sends plane
// coefficients through it.
Color operator*(const Matrix4& matrix, const Color& v)
{
    const float* e = matrix.e;
    float r[4];
    for (int i = 0; i < 4; ++i) r[i] = e[i] * v.r + e[i + 4] * v.g + e[i + 8] * v.b + e[i + 12] * v.a;
    return Color(r[0], r[1], r[2], r[3]);
}

Vector4D operator*(const Matrix4& matrix, const Vector4D& v)
{
    const Color r = matrix * Color(v.x, v.y, v.z, v.w);
    return Vector4D(r.r, r.g, r.b, r.a);
}

Core::File& WriteMatrix4(Core::File& file, const Matrix4& m)
{
    // The element array is 16 contiguous little-endian floats on every target we build for.
    static_assert(sizeof(m.e) == 64);
    file.Write(m.e, 64);
    return file;
}

Core::File& ReadMatrix4(Core::File& file, Matrix4& m)
{
    file.Read(m.e, 64); // leaves m unchanged when the stream is short
    return file;
}

} // namespace Math
