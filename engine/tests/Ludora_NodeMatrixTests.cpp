// The node matrix of a game object: bit for bit the product of its five matrices for every
// placement, whatever placements came before it and whatever was written into the node since.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "core/Core_Memory.h"
#include "engine/Ludora_GameObject.h"
#include "math/Math_Matrix4.h"

namespace {

struct Placement {
    float x, y, centerX, centerY, degrees, z, scaleX, scaleY;
};

std::string Describe(const Placement& p) {
    std::ostringstream text;
    text.precision(9);
    text << "position (" << p.x << ", " << p.y << ") centre (" << p.centerX << ", " << p.centerY << ") angle "
         << p.degrees << " z " << p.z << " scale (" << p.scaleX << ", " << p.scaleY << ")";
    return text.str();
}

// The definition: translation to the position less the centre and to the z-order, times a turn
// about the centre, times the scale.
Math::Matrix4 Product(const Placement& p) {
    using Math::Matrix4;
    return Matrix4::Translation(p.x - p.centerX, p.y - p.centerY, p.z) *
           Matrix4::Translation(p.centerX, p.centerY, 0.0f) * Matrix4::RotationZ(p.degrees) *
           Matrix4::Translation(-p.centerX, -p.centerY, 0.0f) * Matrix4::Scale(p.scaleX, p.scaleY, 1.0f);
}

void Place(Ludora::GameObject& object, const Placement& p) {
    object.SetZOrder(p.z);
    object.SetScale(p.scaleX, p.scaleY);
    object.SetCenter(Math::Point2D(p.centerX, p.centerY));
    object.SetRotationAngle(p.degrees);
    object.SetPosition(Math::Point2D(p.x, p.y));
}

// Compared as bits: a -0 for a 0, or another NaN, is a different matrix.
::testing::AssertionResult HoldsProduct(const Ludora::GameObject& object, const Placement& p) {
    const Math::Matrix4 expected = Product(p);
    const Math::Matrix4& held = object.GetNode()->GetTransformation();
    if (std::memcmp(expected.e, held.e, sizeof expected.e) == 0) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << Describe(p) << ":";
    for (int i = 0; i < 16; ++i) {
        if (std::memcmp(&expected.e[i], &held.e[i], sizeof(float)) != 0)
            failure << " e[" << i << "] is " << held.e[i] << (std::signbit(held.e[i]) ? " (negative)" : "")
                    << ", not " << expected.e[i] << (std::signbit(expected.e[i]) ? " (negative)" : "");
    }
    return failure;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kHuge = 3.0e38f;

TEST(NodeMatrixTest, HoldsTheProductBitForBit) {
    // Zeros of either sign where sums meet, a centre on the position, angles whose sine is zero,
    // sums that overflow, values that are not finite.
    const Placement cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {-0.0f, -0.0f, 0.0f, 0.0f, -0.0f, -0.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, -0.0f, -0.0f, 0.0f, 0.0f, -0.0f, 0.0f},
        {-0.0f, 0.0f, -0.0f, 0.0f, 180.0f, 0.0f, -1.0f, 1.0f},
        {5.0f, -3.0f, 5.0f, -3.0f, 90.0f, -0.1f, 2.0f, 2.0f},
        {100.0f, 50.0f, 10.0f, 0.0f, 90.0f, -0.5f, 2.0f, 2.0f},
        {-7.25f, 12.5f, 3.0f, -4.0f, -37.5f, 0.0f, -1.5f, 0.75f},
        {1.0e-40f, -1.0e-40f, 1.0e-40f, 0.0f, 360.0f, 1.0e-40f, 1.0e-40f, -1.0e-40f},
        {1.0e30f, -1.0e30f, -1.0e30f, 1.0e30f, 45.0f, 1.0e30f, 1.0e30f, 1.0e30f},
        {kHuge, 0.0f, -kHuge, 0.0f, 30.0f, 0.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, kHuge, kHuge, 45.0f, 0.0f, 1.0f, 1.0f},
        {kInfinity, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, -kInfinity, 0.0f, 0.0f, 1.0f, 1.0f},
        {1.0f, 2.0f, 3.0f, 4.0f, kInfinity, 0.0f, 1.0f, 1.0f},
        {1.0f, 2.0f, 3.0f, 4.0f, 10.0f, kNaN, 1.0f, 1.0f},
        {1.0f, 2.0f, 3.0f, 4.0f, 10.0f, 0.0f, kNaN, 1.0f},
        {1.0f, 2.0f, 3.0f, 4.0f, 10.0f, 0.0f, 1.0f, -kInfinity},
        {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN},
    };
    Core::SmartPointer<Ludora::GameObject> object(LUD_NEW Ludora::GameObject());
    for (const Placement& p : cases) {
        Place(*object, p);
        EXPECT_TRUE(HoldsProduct(*object, p));
        // A fresh object has no earlier placement to start from.
        Core::SmartPointer<Ludora::GameObject> fresh(LUD_NEW Ludora::GameObject());
        Place(*fresh, p);
        EXPECT_TRUE(HoldsProduct(*fresh, p));
    }
}

// Many placements in a row on one object, drawn from ordinary values and from the values above,
// so that equal values, signed zeros and overflows meet in every field.
TEST(NodeMatrixTest, HoldsTheProductThroughARunOfPlacements) {
    const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1.0e-40f, -1.0e-40f, 1.0e30f, -1.0e30f,
                             kHuge, -kHuge, 90.0f, 180.0f, -270.0f, kInfinity, -kInfinity, kNaN};
    std::mt19937 random(1234u);
    std::uniform_int_distribution<int> pick(0, 2 * static_cast<int>(std::size(special)) - 1);
    std::uniform_real_distribution<float> ordinary(-1000.0f, 1000.0f);
    const auto draw = [&] {
        const int i = pick(random);
        return i < static_cast<int>(std::size(special)) ? special[i] : ordinary(random);
    };
    Core::SmartPointer<Ludora::GameObject> object(LUD_NEW Ludora::GameObject());
    for (int i = 0; i < 20000; ++i) {
        const Placement p{draw(), draw(), draw(), draw(), draw(), draw(), draw(), draw()};
        Place(*object, p);
        ASSERT_TRUE(HoldsProduct(*object, p)) << "placement " << i;
    }
}

TEST(NodeMatrixTest, AMatrixWrittenIntoTheNodeIsReplacedByTheNextRebuild) {
    const Placement p{12.0f, -3.0f, 1.0f, 2.0f, 33.0f, -0.1f, 1.0f, -1.0f};
    Core::SmartPointer<Ludora::GameObject> object(LUD_NEW Ludora::GameObject());
    Place(*object, p);
    object->GetNode()->SetTransformation(Math::Matrix4::Translation(1.0f, 1.0f, 1.0f));
    object->UpdateNodeMatrix();
    EXPECT_TRUE(HoldsProduct(*object, p)) << "the placement did not change, the node did";
    object->GetNode()->GetTransformation().e[5] = -0.0f;
    object->SetPosition(Math::Point2D(p.x, p.y));
    EXPECT_TRUE(HoldsProduct(*object, p));
}

}  // namespace
