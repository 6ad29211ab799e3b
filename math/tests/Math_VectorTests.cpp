// Vector guards, exact comparisons and stored forms that collision and physics rely on.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "core/Core_File.h"
#include "math/Math_Color.h"
#include "math/Math_Common.h"
#include "math/Math_Shapes2D.h"
#include "math/Math_Vector2D.h"
#include "math/Math_Vector3D.h"

namespace {

using namespace Math;

struct NormaliseCase {
    const char* name;
    Vector2D input;
    Vector2D inPlace;  // Vector2D::Normalize: leaves vectors shorter than the tolerance alone
    Vector2D copied;   // Normalized: only an exact zero is special
};

const NormaliseCase kNormaliseCases[] = {
    {"zero", {0, 0}, {0, 0}, {0, 0}},
    {"shorter than the tolerance", {0.0003f, 0}, {0.0003f, 0}, {1, 0}},
    {"at the tolerance", {0, 0.0005f}, {0, 1}, {0, 1}},
    {"ordinary", {3, -4}, {0.6f, -0.8f}, {0.6f, -0.8f}},
};

TEST(Vector2D, TwoNormalisationsWithTheirGuards)
{
    for (const NormaliseCase& c : kNormaliseCases) {
        SCOPED_TRACE(c.name);
        Vector2D v = c.input;
        v.Normalize();
        EXPECT_FLOAT_EQ(c.inPlace.x, v.x);
        EXPECT_FLOAT_EQ(c.inPlace.y, v.y);
        Vector2D dst(7, 7);
        EXPECT_EQ(&dst, &Normalized(dst, c.input));
        EXPECT_FLOAT_EQ(c.copied.x, dst.x);
        EXPECT_FLOAT_EQ(c.copied.y, dst.y);
    }
    Vector2D same(0, 2);
    Normalized(same, same);
    EXPECT_EQ(Vector2D(0, 1), same);
}

TEST(Vector3D, NormaliseGuardsOnlyExactZero)
{
    Vector3D zero;
    zero.Normalize();
    EXPECT_EQ(Vector3D(0, 0, 0), zero);
    Vector3D tiny(0.0001f, 0, 0);
    tiny.Normalize();
    EXPECT_FLOAT_EQ(1.0f, tiny.x);
    EXPECT_EQ(Vector3D(-3, 6, -3), Cross(Vector3D(1, 2, 3), Vector3D(4, 5, 6)));
}

TEST(Vector2D, ComparisonsAreExact)
{
    EXPECT_FALSE(Vector2D(0.1f, 0.2f) == Vector2D(0.1f + 1e-7f, 0.2f));
    EXPECT_TRUE(Vector2D(0.1f, 0.2f) != Vector2D(0.1f + 1e-7f, 0.2f));
    EXPECT_TRUE(Vector2D(0.1f, 0.2f) == Vector2D(0.1f, 0.2f));
}

TEST(Vector2D, ArithmeticInPlaceAndCopies)
{
    Vector2D v(1, 2);
    Vector2D& r = (v += Vector2D(1, 1)) *= 2.0f;
    EXPECT_EQ(&v, &r);
    EXPECT_EQ(Vector2D(4, 6), v);
    EXPECT_EQ(Vector2D(2, 3), v / 2.0f);
    EXPECT_EQ(Vector2D(8, 12), 2.0f * v);
    EXPECT_EQ(Vector2D(-4, -6), -v);
    EXPECT_TRUE(std::isinf((v / 0.0f).x)); // no zero check
    EXPECT_FLOAT_EQ(5.0f, Vector2D(3, 4).Length());
    EXPECT_FLOAT_EQ(-2.0f, Cross(Vector2D(0, 1), Vector2D(2, 0)));
}

TEST(Point2D, DistanceToLineAndRay)
{
    const Point2D p(1, 5);
    Point2D foot;
    EXPECT_FLOAT_EQ(5.0f, p.DistanceToLine(Point2D(0, 0), Vector2D(2, 0), foot));
    EXPECT_EQ(Point2D(1, 0), foot);

    // A ray with no direction leaves the foot as passed and measures to it.
    foot = Point2D(1, 2);
    EXPECT_FLOAT_EQ(3.0f, p.DistanceToRay(Ray2D(Point2D(9, 9), Vector2D(0, 0)), foot));
    EXPECT_EQ(Point2D(1, 2), foot);
    EXPECT_FLOAT_EQ(1.0f, p.DistanceToRay(Line2D(Point2D(0, 4), Vector2D(-3, 0)), foot));
    EXPECT_EQ(Point2D(1, 4), foot);
}

struct RangeCase {
    float value, centre, tolerance;
    bool expected;
};

TEST(InRange, BothEndsIncluded)
{
    const RangeCase cases[] = {
        {1.5f, 1.0f, 0.5f, true}, {0.5f, 1.0f, 0.5f, true}, {1.6f, 1.0f, 0.5f, false}, {0.4f, 1.0f, 0.5f, false}};
    for (const RangeCase& c : cases)
        EXPECT_EQ(c.expected, InRange(c.value, c.centre, c.tolerance)) << c.value;
}

TEST(StoredForms, VectorAndColourRoundTripBitForBit)
{
    const float awkward = std::nextafter(0.1f, 1.0f);
    Core::MemoryFile out;
    Vector2D(awkward, -0.0f).Save(out);
    WriteColor(WriteVector2D(out, Vector2D(1e-38f, 3)), Color(0.25f, 0.5f, 0.75f, 1.0f));
    ASSERT_EQ(8 + 8 + 16, out.GetSize());

    Core::MemoryFile in(out.GetData(), out.GetSize());
    Vector2D v;
    v.Load(in);
    EXPECT_EQ(0, std::memcmp(&v.x, &awkward, 4));
    EXPECT_TRUE(std::signbit(v.y));
    Vector2D w;
    Color c;
    ReadColor(ReadVector2D(in, w), c);
    EXPECT_EQ(Vector2D(1e-38f, 3), w);
    EXPECT_EQ(Color(0.25f, 0.5f, 0.75f, 1.0f), c);
    EXPECT_FALSE(in.Failed());

    // Four bytes short of a vector: nothing is applied.
    Core::MemoryFile shortStream(out.GetData(), 4);
    Vector2D untouched(7, 8);
    untouched.Load(shortStream);
    EXPECT_TRUE(shortStream.Failed());
    EXPECT_EQ(Vector2D(7, 8), untouched);
}

TEST(Defaults, ColourIsTransparentBlackVector4HasUnitW)
{
    EXPECT_EQ(Color(0, 0, 0, 0), Color());
    EXPECT_EQ(Color(1, 1, 1, 1), Color::White());
    const Vector4D v;
    EXPECT_EQ(1.0f, v.w);
    EXPECT_EQ(0.0f, v.x);
}

} // namespace
