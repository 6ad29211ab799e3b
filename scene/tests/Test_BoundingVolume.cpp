// A node's bounding volume: after any run of merges, transforms and reads, its box is bit for bit
// the box that Math::Box::Merge, run at every merge, would hold.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "math/Math_Box.h"
#include "math/Math_Matrix4.h"
#include "scene/Engine_Node.h"

namespace {

using Engine::BoundingVolume;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every field, compared as bits: a -0 for a 0 or a plane that was not rebuilt is a different box.
::testing::AssertionResult SameBox(const Math::Box& held, const Math::Box& expected)
{
    if (std::memcmp(&held, &expected, sizeof(Math::Box)) == 0) return ::testing::AssertionSuccess();
    const auto* a = reinterpret_cast<const float*>(&held);
    const auto* b = reinterpret_cast<const float*>(&expected);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    for (std::size_t i = 0; i < sizeof(Math::Box) / sizeof(float); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
            failure << " float " << i << " is " << a[i] << (std::signbit(a[i]) ? " (negative)" : "") << ", not "
                    << b[i] << (std::signbit(b[i]) ? " (negative)" : "");
    }
    return failure;
}

// Boxes and matrices from ordinary values and from values where the widening's comparisons and the
// margin's + 0 decide bits: zeros of either sign, equal extremes, values that are not finite. Drawn
// one statement each, first to last: the order of a call's arguments is the compiler's own.
class Draw {
public:
    float Value()
    {
        static constexpr float kSpecial[] = {0.0f, -0.0f, 0.0f, -0.0f, 1.0f, -1.0f, 5.0f, -5.0f, 1.0e30f, -kInfinity, kInfinity, kNaN};
        if (OneIn(4)) return std::uniform_real_distribution<float>(-100.0f, 100.0f)(m_random);
        return kSpecial[std::uniform_int_distribution<std::size_t>(0, std::size(kSpecial) - 1)(m_random)];
    }
    bool OneIn(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random) == 0; }
    // Half the time `same`, else a value of its own.
    float SameOrValue(float same) { return OneIn(2) ? same : Value(); }
    Math::Vector3D Vector()
    {
        const float x = Value();
        const float y = Value();
        const float z = Value();
        return Math::Vector3D(x, y, z);
    }
    Math::Box Box()
    {
        const Math::Vector3D low = Vector();
        const float x = SameOrValue(low.x);
        const float y = SameOrValue(low.y);
        const float z = SameOrValue(low.z);
        return Math::Box::FromExtremes(low, Math::Vector3D(x, y, z));
    }
    Math::Matrix4 Matrix()
    {
        Math::Matrix4 m = Math::Matrix4::RotationZ(OneIn(3) ? 0.0f : Value());
        if (OneIn(2)) {
            const float x = Value();
            const float y = Value();
            const float z = OneIn(2) ? 1.0f : Value();
            m = Math::Matrix4::Scale(x, y, z) * m;
        }
        const Math::Vector3D offset = Vector();
        return Math::Matrix4::Translation(offset.x, offset.y, offset.z) * m;
    }

private:
    std::mt19937 m_random{20240611u};
};

// What the volume's box is defined as, step by step.
struct Reference {
    Math::Box local;
    Math::Box current;
    void SetLocalBox(const Math::Box& box) { local = current = box; }
    void Transform(const Math::Matrix4& m)
    {
        for (int i = 0; i < 8; ++i) current.corners[i] = m * local.corners[i];
    }
    void Merge(const Math::Box& other) { Math::Box::Merge(current, current, other, 0.0f); }
};

TEST(BoundingVolumeTest, MergesHoldTheBoxEachMergeWouldBuild)
{
    Draw draw;
    for (int run = 0; run < 5000; ++run) {
        BoundingVolume volume;
        Reference expected;
        const Math::Box start = draw.Box();
        volume.SetLocalBox(start);
        expected.SetLocalBox(start);
        const int steps = 1 + run % 12;
        for (int step = 0; step < steps; ++step) {
            if (draw.OneIn(5)) {
                const Math::Matrix4 m = draw.Matrix();
                volume.Transform(m);
                expected.Transform(m);
                continue;
            }
            // The other volume may hold merges of its own, or a turned box, whose corners are not
            // its extremes.
            BoundingVolume other;
            Reference otherExpected;
            const Math::Box otherStart = draw.Box();
            other.SetLocalBox(otherStart);
            otherExpected.SetLocalBox(otherStart);
            if (draw.OneIn(3)) {
                const Math::Matrix4 m = draw.Matrix();
                other.Transform(m);
                otherExpected.Transform(m);
            }
            for (int merged = 0; draw.OneIn(2) && merged < 3; ++merged) {
                BoundingVolume inner;
                const Math::Box innerBox = draw.Box();
                inner.SetLocalBox(innerBox);
                other.Merge(inner);
                otherExpected.Merge(innerBox);
            }
            volume.Merge(other);
            expected.Merge(otherExpected.current);
            if (draw.OneIn(4)) {
                ASSERT_TRUE(SameBox(volume.GetBox(), expected.current)) << "run " << run << " step " << step;
            }
        }
        ASSERT_TRUE(SameBox(volume.GetBox(), expected.current)) << "run " << run;
        const BoundingVolume copy(volume);
        ASSERT_TRUE(SameBox(copy.GetBox(), expected.current)) << "run " << run << ", a copy";
    }
}

// Merging a volume into itself and copying a volume with merges still to build.
TEST(BoundingVolumeTest, SelfMergesAndCopiesSeeTheMergedBox)
{
    BoundingVolume volume;
    Reference expected;
    const Math::Box start = Math::Box::FromExtremes({-1.0f, -0.0f, 2.0f}, {3.0f, 0.0f, 2.0f});
    volume.SetLocalBox(start);
    expected.SetLocalBox(start);
    volume.Transform(Math::Matrix4::RotationZ(30.0f));
    expected.Transform(Math::Matrix4::RotationZ(30.0f));
    BoundingVolume other;
    const Math::Box otherBox = Math::Box::FromExtremes({-0.0f, -4.0f, -0.0f}, {-0.0f, 1.0f, 0.0f});
    other.SetLocalBox(otherBox);
    volume.Merge(other);
    expected.Merge(otherBox);
    const BoundingVolume copied(volume);
    BoundingVolume assigned;
    assigned = volume;
    EXPECT_TRUE(SameBox(assigned.GetBox(), expected.current));
    EXPECT_TRUE(SameBox(copied.GetBox(), expected.current));
    volume.Merge(volume);
    expected.Merge(expected.current);
    EXPECT_TRUE(SameBox(volume.GetBox(), expected.current));
}

}  // namespace
