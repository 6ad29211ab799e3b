// Vector guards, exact comparisons and stored forms that collision and physics rely on.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "core/Core_File.h"
#include "math/Math_Color.h"
#include "math/Math_Common.h"
#include "math/Math_Shapes2D.h"
#include "math/Math_StoredFields.h"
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

// The second and third rows enclose the in-place guard: a length of 0.0003 is left alone, while
// 0.0005 is already scaled to 1. Normalized scales both, so swapping one function for the other
// changes the result for very short vectors.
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
        // Starts away from zero, so the zero row shows that Normalized writes (0, 0) to its output
        // and does not merely leave it.
        Vector2D dst(7, 7);
        EXPECT_EQ(&dst, &Normalized(dst, c.input));
        EXPECT_FLOAT_EQ(c.copied.x, dst.x);
        EXPECT_FLOAT_EQ(c.copied.y, dst.y);
    }
    Vector2D same(0, 2);
    // Input and output may be the same vector: the length must be taken before either component is
    // overwritten.
    Normalized(same, same);
    EXPECT_EQ(Vector2D(0, 1), same);
}

TEST(Vector3D, NormaliseGuardsOnlyExactZero)
{
    Vector3D zero;
    zero.Normalize();
    EXPECT_EQ(Vector3D(0, 0, 0), zero);
    // Shorter than the 0.0003 that Vector2D::Normalize leaves alone, yet it becomes a unit vector:
    // the 3D form has no tolerance.
    Vector3D tiny(0.0001f, 0, 0);
    tiny.Normalize();
    EXPECT_FLOAT_EQ(1.0f, tiny.x);
    EXPECT_EQ(Vector3D(-3, 6, -3), Cross(Vector3D(1, 2, 3), Vector3D(4, 5, 6)));
}

TEST(Vector2D, ComparisonsAreExact)
{
    // Near 0.1 floats are about 7.5e-9 apart, so adding 1e-7 moves x by some 13 steps: a tiny
    // difference, but a different value, and no tolerance may hide it.
    EXPECT_FALSE(Vector2D(0.1f, 0.2f) == Vector2D(0.1f + 1e-7f, 0.2f));
    EXPECT_TRUE(Vector2D(0.1f, 0.2f) != Vector2D(0.1f + 1e-7f, 0.2f));
    EXPECT_TRUE(Vector2D(0.1f, 0.2f) == Vector2D(0.1f, 0.2f));
}

TEST(Vector2D, ArithmeticInPlaceAndCopies)
{
    Vector2D v(1, 2);
    // Both operators return v itself, so the product lands in v: (1, 2) + (1, 1) = (2, 3), then
    // doubled to (4, 6). If += returned a copy, v would stay at (2, 3). The operators below return
    // new vectors and leave v at (4, 6).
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
    // The direction has length 2, so the projection has to divide by its squared length: dot((1,
    // 5), (2, 0)) / 4 = 0.5, and half of (2, 0) is the foot (1, 0).
    EXPECT_FLOAT_EQ(5.0f, p.DistanceToLine(Point2D(0, 0), Vector2D(2, 0), foot));
    EXPECT_EQ(Point2D(1, 0), foot);

    // A ray with no direction leaves the foot as passed and measures to it.
    foot = Point2D(1, 2);
    // Measured from (1, 5) to the foot passed in, (1, 2), hence 3; the ray's origin (9, 9) plays
    // no part. The caller must therefore set the foot beforehand.
    EXPECT_FLOAT_EQ(3.0f, p.DistanceToRay(Ray2D(Point2D(9, 9), Vector2D(0, 0)), foot));
    EXPECT_EQ(Point2D(1, 2), foot);
    // The foot is not held at the start point: (1, 4) lies behind (0, 4) as seen along (-3, 0),
    // and it is still the result.
    EXPECT_FLOAT_EQ(1.0f, p.DistanceToRay(Line2D(Point2D(0, 4), Vector2D(-3, 0)), foot));
    EXPECT_EQ(Point2D(1, 4), foot);
}

struct RangeCase {
    float value, centre, tolerance;
    bool expected;
};

// NearZero is the range of kEpsilon about 0: its rows check it too.
TEST(InRange, BothEndsIncluded)
{
    // 0.5, 1 and 1.5 are exact in binary, so these rows test the bound itself and not rounding.
    // nextafter gives the first float outside kEpsilon on each side, which must already be
    // refused.
    const RangeCase cases[] = {
        {1.5f, 1.0f, 0.5f, true}, {0.5f, 1.0f, 0.5f, true}, {1.6f, 1.0f, 0.5f, false}, {0.4f, 1.0f, 0.5f, false},
        {kEpsilon, 0.0f, kEpsilon, true}, {-kEpsilon, 0.0f, kEpsilon, true}, {0.0f, 0.0f, kEpsilon, true},
        {std::nextafter(kEpsilon, 1.0f), 0.0f, kEpsilon, false}, {std::nextafter(-kEpsilon, -1.0f), 0.0f, kEpsilon, false}};
    for (const RangeCase& c : cases) {
        EXPECT_EQ(c.expected, InRange(c.value, c.centre, c.tolerance)) << c.value;
        if (c.centre == 0.0f && c.tolerance == kEpsilon) {
            EXPECT_EQ(c.expected, NearZero(c.value)) << c.value;
        }
    }
}

TEST(StoredForms, VectorAndColourRoundTripBitForBit)
{
    const float awkward = std::nextafter(0.1f, 1.0f);
    Core::MemoryFile out;
    // Minus zero compares equal to zero, so the check after loading looks at the sign bit instead
    // of using ==.
    Vector2D(awkward, -0.0f).Save(out);
    // The writers return the stream, so the inner call runs first and the vector precedes the
    // colour. The nested readers below follow the same order.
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
    // The four bytes available are a whole x. Loading field by field would change the 7, so the
    // check below shows that a vector is applied complete or not at all.
    Vector2D untouched(7, 8);
    untouched.Load(shortStream);
    EXPECT_TRUE(shortStream.Failed());
    EXPECT_EQ(Vector2D(7, 8), untouched);
}

// The stored-field codec reads each math type as its own reader does: back bit for bit, and from a
// stream a byte short of it, false with the value as it was.
template <class Value>
void ExpectCodecReadsBackAndRefusesAShortStream(const Value& value, const Value& other, std::size_t size)
{
    Core::MemoryFile out;
    MathCodec::Write(out, value);
    ASSERT_EQ(static_cast<int32_t>(size), out.GetSize());
    Core::MemoryFile in(out.GetData(), out.GetSize());
    // Starts from other so that a Read that reports success without storing anything is caught.
    // For this, other must differ from value; the callers pass values that differ in each field,
    // which also exposes a partial read.
    Value read = other;
    EXPECT_TRUE(MathCodec::Read(in, read));
    Core::MemoryFile again;
    // Written out again and compared as bytes: this needs no operator== on the type, and it tells
    // apart values that == treats as equal, such as 0 and -0.
    MathCodec::Write(again, read);
    EXPECT_EQ(0, std::memcmp(out.GetData(), again.GetData(), size));
    // With one byte missing, all fields except the last are complete, the hardest case for a
    // reader that must change nothing on failure.
    Core::MemoryFile shortStream(out.GetData(), out.GetSize() - 1);
    Value kept = other;
    EXPECT_FALSE(MathCodec::Read(shortStream, kept));
    Core::MemoryFile keptBytes, otherBytes;
    MathCodec::Write(keptBytes, kept);
    MathCodec::Write(otherBytes, other);
    EXPECT_EQ(0, std::memcmp(keptBytes.GetData(), otherBytes.GetData(), size)) << "a short stream changed the value";
}

TEST(StoredForms, TheCodecReadsEachTypeBackAndRefusesAShortStream)
{
    {
        SCOPED_TRACE("Vector2D");
        ExpectCodecReadsBackAndRefusesAShortStream(Vector2D(1.5f, -2), Vector2D(7, 8), 8);
    }
    {
        SCOPED_TRACE("Color");
        ExpectCodecReadsBackAndRefusesAShortStream(Color(0.1f, 0.2f, 0.3f, 0.4f), Color::White(), 16);
    }
    {
        SCOPED_TRACE("Matrix4");
        Matrix4 m;
        // Gives 0.5 to 15.5, none of which is a 0 or 1 of the identity matrix used as the other
        // value.
        for (int i = 0; i < 16; ++i) m.e[i] = static_cast<float>(i) + 0.5f;
        ExpectCodecReadsBackAndRefusesAShortStream(m, Matrix4::Identity(), 64);
    }
    {
        SCOPED_TRACE("LineSegment2D");
        ExpectCodecReadsBackAndRefusesAShortStream(LineSegment2D({1, 2}, {3, 4}), LineSegment2D({5, 6}, {7, 8}), 16);
    }
    {
        SCOPED_TRACE("Circle2D");
        ExpectCodecReadsBackAndRefusesAShortStream(Circle2D({1, 2}, 3), Circle2D({5, 6}, 7), 12);
    }
}

// The stored bytes of each type, field by field in stream order: a round trip alone would pass two
// fields swapped in the writer and the reader alike, and so break every form stored before.
template <class Value>
void ExpectStoredAs(const Value& value, const std::vector<float>& fields)
{
    Core::MemoryFile out;
    MathCodec::Write(out, value);
    Core::MemoryFile expected;
    for (const float f : fields) expected.WriteValue(f);
    // Must stop the test on a mismatch, since the memcmp below reads out's size from both buffers.
    ASSERT_EQ(expected.GetSize(), out.GetSize());
    EXPECT_EQ(0, std::memcmp(expected.GetData(), out.GetData(), static_cast<std::size_t>(out.GetSize())));
}

TEST(StoredForms, EachTypeStoresItsFieldsInItsOrder)
{
    {
        SCOPED_TRACE("Vector2D: x, y");
        // The numbers within each value are all different, so two fields that trade places change
        // the bytes.
        ExpectStoredAs(Vector2D(1, 2), {1, 2});
    }
    {
        SCOPED_TRACE("Color: r, g, b, a");
        ExpectStoredAs(Color(1, 2, 3, 4), {1, 2, 3, 4});
    }
    {
        SCOPED_TRACE("Matrix4: e0 to e15");
        Matrix4 m;
        std::vector<float> fields;
        // The assignment's value is what gets pushed, so matrix and expected list hold the same
        // float at each index, 1 to 16.
        for (int i = 0; i < 16; ++i) fields.push_back(m.e[i] = static_cast<float>(i + 1));
        ExpectStoredAs(m, fields);
    }
    {
        SCOPED_TRACE("LineSegment2D: a.x, a.y, b.x, b.y");
        ExpectStoredAs(LineSegment2D({1, 2}, {3, 4}), {1, 2, 3, 4});
    }
    {
        SCOPED_TRACE("Circle2D: centre.x, centre.y, radius");
        ExpectStoredAs(Circle2D({1, 2}, 3), {1, 2, 3});
    }
}

TEST(Defaults, ColourIsTransparentBlackVector4HasUnitW)
{
    // Alpha is 0 as well, so a default colour is not opaque black; opaque colours must set it.
    EXPECT_EQ(Color(0, 0, 0, 0), Color());
    EXPECT_EQ(Color(1, 1, 1, 1), Color::White());
    const Vector4D v;
    EXPECT_EQ(1.0f, v.w);
    EXPECT_EQ(0.0f, v.x);
}

} // namespace
