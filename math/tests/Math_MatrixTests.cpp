// Matrix layouts, products and the inverse guards of the 2D and 3D transforms.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "core/Core_File.h"
#include "math/Math_Matrix3.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Quaternion.h"

namespace {

using namespace Math;

void ExpectVector(const Vector3D& expected, const Vector3D& actual, float tolerance = 1e-6f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

Matrix3 DiagonalWithDeterminant(float det)
{
    Matrix3 m;
    m.m[0] = det;
    return m;
}

TEST(Matrix3, RotationTranslationAndProduct)
{
    const Matrix3 r = Matrix3::Rotation(90.0f);
    EXPECT_NEAR(0.0f, r.m[0], 1e-6f);
    EXPECT_EQ(-1.0f, r.m[1]);
    EXPECT_EQ(1.0f, r.m[3]);
    const Point2D p = r * Point2D(1, 0);
    EXPECT_NEAR(0.0f, p.x, 1e-6f);
    EXPECT_NEAR(1.0f, p.y, 1e-6f);

    // Row-major: translate after rotating.
    const Point2D q = (Matrix3::Translation(Vector2D(5, 6)) * r) * Point2D(1, 0);
    EXPECT_NEAR(5.0f, q.x, 1e-6f);
    EXPECT_NEAR(7.0f, q.y, 1e-6f);

    Matrix3 columnForm;
    columnForm.m[6] = 3.0f;
    columnForm.m[7] = 4.0f;
    EXPECT_EQ(Point2D(4, 6), columnForm.TransformColumnMajor(Point2D(1, 2)));
    EXPECT_EQ(Point2D(1, 2), columnForm * Point2D(1, 2)); // the ordinary product ignores m6, m7
}

TEST(Matrix3, InverseGuard)
{
    const Matrix3 sentinel = Matrix3::Translation(42.0f, 43.0f);
    Matrix3 dst = sentinel;
    Matrix3::Inverse(DiagonalWithDeterminant(0.0004f), dst);
    EXPECT_EQ(0, std::memcmp(sentinel.m, dst.m, sizeof dst.m));
    Matrix3::Inverse(DiagonalWithDeterminant(-0.0004f), dst);
    EXPECT_EQ(0, std::memcmp(sentinel.m, dst.m, sizeof dst.m));

    Matrix3::Inverse(DiagonalWithDeterminant(0.0006f), dst);
    EXPECT_FLOAT_EQ(1.0f / 0.0006f, dst.m[0]);
    EXPECT_EQ(0.0f, dst.m[2]);

    // A determinant of exactly the tolerance is inverted; the next one towards 0 is not.
    const struct {
        float det;
        bool inverted;
    } bounds[] = {
        {kEpsilon, true},
        {-kEpsilon, true},
        {std::nextafter(kEpsilon, 0.0f), false},
        {std::nextafter(-kEpsilon, 0.0f), false},
    };
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.det);
        Matrix3 out = sentinel;
        Matrix3::Inverse(DiagonalWithDeterminant(b.det), out);
        EXPECT_EQ(b.inverted ? 1.0f / b.det : 42.0f, out.m[b.inverted ? 0 : 2]);
    }

    const Matrix3 m = Matrix3::Translation(2, -3) * Matrix3::Rotation(30.0f);
    Matrix3 inverse;
    Matrix3::Inverse(m, inverse);
    const Point2D back = inverse * (m * Point2D(7, 11));
    EXPECT_NEAR(7.0f, back.x, 1e-5f);
    EXPECT_NEAR(11.0f, back.y, 1e-5f);
}

TEST(Matrix3, StoredFormIsNineFloats)
{
    Matrix3 m = Matrix3::Rotation(33.0f);
    m.m[8] = 2.5f;
    Core::MemoryFile out;
    m.Save(out);
    ASSERT_EQ(36, out.GetSize());
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Matrix3 read = Matrix3::Translation(1, 1);
    read.Load(in);
    EXPECT_EQ(0, std::memcmp(m.m, read.m, sizeof m.m));

    // Row by row, m0 to m8.
    Matrix3 numbered;
    for (int i = 0; i < 9; ++i) numbered.m[i] = static_cast<float>(i + 1);
    Core::MemoryFile pinned;
    numbered.Save(pinned);
    ASSERT_EQ(36, pinned.GetSize());
    for (int i = 0; i < 9; ++i) {
        float stored = 0.0f;
        std::memcpy(&stored, pinned.GetData() + 4 * i, 4);
        EXPECT_EQ(static_cast<float>(i + 1), stored) << "m" << i;
    }

    // A stream a value short is not half loaded.
    Core::MemoryFile shortStream(out.GetData(), out.GetSize() - 4);
    Matrix3 untouched = Matrix3::Translation(1, 1);
    untouched.Load(shortStream);
    EXPECT_TRUE(shortStream.Failed());
    EXPECT_EQ(0, std::memcmp(Matrix3::Translation(1, 1).m, untouched.m, sizeof untouched.m));
}

TEST(Matrix4, LayoutAndTransforms)
{
    ExpectVector(Vector3D(0, 1, 0), Matrix4::RotationZ(90.0f) * Vector3D(1, 0, 0));
    ExpectVector(Vector3D(3, 4, 5), (Matrix4::Translation(1, 2, 3) * Matrix4::Scale(2, 2, 2)) * Vector3D(1, 1, 1));
    const Matrix4 ortho = Matrix4::Orthographic(0, 1280, 0, 720);
    ExpectVector(Vector3D(-1, -1, 0), ortho * Vector3D(0, 0, 0));
    ExpectVector(Vector3D(1, 1, 0), ortho * Vector3D(1280, 720, 0));

    const Matrix4 t = Matrix4::Translation(7, 8, 9);
    EXPECT_EQ(7.0f, t.e[12]);
    const Color v = t * Color(1, 1, 1, 1); // 4-vector product picks up the translation through w
    EXPECT_EQ(Color(8, 9, 10, 1), v);
    Matrix4 transposed = t;
    transposed.Transpose();
    EXPECT_EQ(7.0f, transposed.e[3]);
    EXPECT_EQ(0.0f, transposed.e[12]);
}

TEST(Matrix4, Perspective)
{
    const Matrix4 p = Matrix4::Perspective(90.0f, 2.0f, 1.0f, 100.0f);
    EXPECT_FLOAT_EQ(1.0f, p.e[5]);
    EXPECT_FLOAT_EQ(0.5f, p.e[0]);
    EXPECT_FLOAT_EQ(101.0f / -99.0f, p.e[10]);
    EXPECT_FLOAT_EQ(200.0f / -99.0f, p.e[14]);
    EXPECT_EQ(-1.0f, p.e[11]);
    EXPECT_EQ(0.0f, p.e[15]);
}

TEST(Matrix4, InverseGuards)
{
    const Matrix4 zero = Matrix4::Zero();
    Matrix4 out = Matrix4::Translation(1, 2, 3);
    Matrix4::GetInverse(out, zero);
    EXPECT_TRUE(out == zero); // a nearly singular matrix is copied
    Matrix4 inPlace = zero;
    inPlace.Invert();
    EXPECT_TRUE(inPlace == zero);

    // det = 0.0001: too small for GetInverse, enough for Invert (which only refuses exact 0).
    Matrix4 small = Matrix4::Scale(0.1f, 0.1f, 0.01f);
    Matrix4 copy;
    Matrix4::GetInverse(copy, small);
    EXPECT_TRUE(copy == small);
    small.Invert();
    EXPECT_NEAR(10.0f, small.e[0], 1e-4f);
    EXPECT_NEAR(100.0f, small.e[10], 1e-3f);

    // GetInverse takes a determinant of exactly the tolerance (0.5 x 0.001 is exact in floats) and
    // copies one of the next float towards 0.
    const struct {
        float sy;
        bool inverted;
    } bounds[] = {{0.001f, true}, {-0.001f, true}, {std::nextafter(0.001f, 0.0f), false}};
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.sy);
        const Matrix4 scale = Matrix4::Scale(0.5f, b.sy, 1.0f);
        ASSERT_EQ(b.inverted ? std::copysign(kEpsilon, b.sy) : 0.5f * b.sy, scale.Determinant());
        Matrix4 result;
        Matrix4::GetInverse(result, scale);
        EXPECT_EQ(b.inverted ? 2.0f : 0.5f, result.e[0]);
    }

    const Matrix4 m = Matrix4::Translation(1, -2, 3) * Matrix4::RotationZ(40.0f) * Matrix4::Scale(2, 3, 4);
    Matrix4 inverse;
    Matrix4::GetInverse(inverse, m);
    const Matrix4 identity = m * inverse;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(Matrix4::Identity().e[i], identity.e[i], 1e-5f) << i;
    EXPECT_NEAR(24.0f, m.Determinant(), 1e-4f);
}

TEST(Matrix4, StoredFormIsSixtyFourBytes)
{
    Matrix4 m = Matrix4::Perspective(60, 1.5f, 0.1f, 1000);
    m.e[15] = -0.0f;
    Core::MemoryFile out;
    WriteMatrix4(out, m);
    ASSERT_EQ(64, out.GetSize());
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Matrix4 read;
    ReadMatrix4(in, read);
    EXPECT_EQ(0, std::memcmp(m.e, read.e, 64));
}

TEST(Quaternion, AxisAngleProductAndMatrix)
{
    Quaternion zeroAxis;
    zeroAxis.FromAxisAngle(Vector3D(0, 0, 0), 90.0f);
    EXPECT_FLOAT_EQ(1.0f, zeroAxis.w);
    EXPECT_EQ(0.0f, zeroAxis.x);
    zeroAxis.FromAxisAngle(Vector3D(0, 0, 0), 270.0f); // cos of half the angle is negative
    EXPECT_FLOAT_EQ(-1.0f, zeroAxis.w);

    Quaternion q;
    q.FromAxisAngle(Vector3D(0, 0, 5), 90.0f);
    EXPECT_NEAR(0.70710678f, q.w, 1e-6f);
    EXPECT_NEAR(0.70710678f, q.z, 1e-6f);
    Quaternion twice = q;
    twice *= q;
    EXPECT_NEAR(0.0f, twice.w, 1e-6f);
    EXPECT_NEAR(1.0f, twice.z, 1e-6f);
    q *= q; // the product reads the operands as they were before the call
    EXPECT_NEAR(1.0f, q.z, 1e-6f);

    // The matrix is the transpose of the usual rotation: (1, 0, 0) turns clockwise about z.
    Quaternion r;
    r.FromAxisAngle(Vector3D(0, 0, 1), 90.0f);
    Matrix4 m;
    r.ToMatrix(m);
    ExpectVector(Vector3D(0, -1, 0), m * Vector3D(1, 0, 0));
    EXPECT_EQ(1.0f, m.e[15]);

    Quaternion zero(0, 0, 0, 0);
    zero.Normalize();
    EXPECT_EQ(0.0f, zero.w);
}

// The Hamilton product in both orders of two quaternions with every part set: it does not commute.
TEST(Quaternion, ProductOfFullQuaternionsInEachOrder)
{
    const struct {
        Quaternion left, right, product;
    } cases[] = {
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {-60, 12, 30, 24}},
        {{5, 6, 7, 8}, {1, 2, 3, 4}, {-60, 20, 14, 32}},
        {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, // i j = k
        {{0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, -1}}, // j i = -k
    };
    for (const auto& c : cases) {
        Quaternion q = c.left;
        q *= c.right;
        EXPECT_EQ(c.product.w, q.w);
        EXPECT_EQ(c.product.x, q.x);
        EXPECT_EQ(c.product.y, q.y);
        EXPECT_EQ(c.product.z, q.z);
    }
}

// About an axis with every part set, the matrix is a rotation: it keeps the axis, keeps lengths and
// right angles, and turns a vector across the axis by the angle, the other way round (the transpose).
TEST(Quaternion, MatrixOfAnyAxisIsTheRotationTheOtherWayRound)
{
    const Vector3D axis(1.0f / 3, 2.0f / 3, 2.0f / 3);
    Quaternion q;
    q.FromAxisAngle(Vector3D(1, 2, 2), 70.0f);
    Matrix4 m;
    q.ToMatrix(m);
    ExpectVector(axis, m * axis);
    const Vector3D across[3] = {{2.0f / 3, 1.0f / 3, -2.0f / 3}, {2.0f / 3, -2.0f / 3, 1.0f / 3}, axis};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(i == j ? 1.0f : 0.0f, Dot(m * across[i], m * across[j]), 1e-6f) << i << j;
    }
    const Vector3D v = across[0];
    const Vector3D turned = m * v;
    EXPECT_NEAR(std::cos(70.0f * kDegToRad), Dot(v, turned), 1e-6f);
    // Turned the other way: v x turned points against the axis.
    ExpectVector(axis * -std::sin(70.0f * kDegToRad), Cross(v, turned));
}

} // namespace
