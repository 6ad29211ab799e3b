/*
 * Checks how forces attached to a rigid body are timed, evaluated, summed, numbered, stored and
 * copied. Most of the timing and summing tests hand a force to a body, advance it with
 * ComputeForces and read the body's total, while one test drives Initialize and Update on the
 * forces directly. The storage tests write a list through a MemoryFile, either with Save or value
 * by value, and load it back. A refused load must leave the target list as it was, which is judged
 * by comparing its saved bytes before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/testing/Core_StepBounds.h"
#include "core/testing/Core_StoredForm.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_RigidBody.h"
#include "physics/tests/Physics_TestSupport.h"

namespace Physics2D {
namespace {

using Testing::PhysicsTest;
using ForceHandle = Core::SmartPointer<Force>;

// Only the mass varies between bodies, so an expected gravity value is simply mass times
// magnitude.
Core::SmartPointer<RigidBody> MakeBody(float mass) {
    return Core::SmartPointer<RigidBody>(
        LUD_NEW RigidBody(MassProperties(mass, 1.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr));
}

// Two steps reach about 0.033 s and the third reaches the 0.05 s lifetime. The force still counts
// in that third step, hence 3 rather than 2.
TEST_F(PhysicsTest, ForceActsInTheStepInWhichItExpires) {
    auto body = MakeBody(1.0f);
    body->AddForce(ForceHandle(LUD_NEW ConstantForce(Math::Vector2D(1.0f, 0.0f), 0.05f)));
    int steps = 0;
    for (int i = 0; i < 10; ++i) {
        body->ComputeForces(1.0f / 60.0f);
        if (body->GetForce().x != 0.0f) ++steps;
    }
    EXPECT_EQ(steps, 3);
    // Expiry empties the slot but keeps it in the list, so index 0 can still be read.
    EXPECT_FALSE(body->GetForces().GetSlots()[0]);
}

// A force that lives exactly as long as five of the game's steps add up to acts in five of them, the
// fifth the one in which it expires; a hair longer, it acts in a sixth.
TEST_F(PhysicsTest, AForceLivingExactlyFiveStepsActsInFive) {
    for (const CoreTesting::StepBound& c : CoreTesting::FiveStepBounds()) {
        SCOPED_TRACE(c.what);
        auto body = MakeBody(1.0f);
        body->AddForce(ForceHandle(LUD_NEW ConstantForce(Math::Vector2D(1.0f, 0.0f), c.seconds)));
        int steps = 0;
        // Ten steps run well past either expected end, so a force that failed to expire would show
        // up as a count that is too high.
        for (int i = 0; i < 10; ++i) {
            body->ComputeForces(CoreTesting::kGameStep);
            if (body->GetForce().x != 0.0f) ++steps;
        }
        EXPECT_EQ(steps, c.endsOnUpdate);
    }
}

TEST_F(PhysicsTest, ZeroOrNegativeLifetimeNeverExpires) {
    for (float ttl : {0.0f, -5.0f}) {
        auto body = MakeBody(1.0f);
        ForceHandle force(LUD_NEW ConstantForce(Math::Vector2D(0.0f, 1.0f), ttl));
        body->AddForce(force);
        // A negative lifetime is stored as zero, so -5 and 0 both read back as the one value that
        // means endless.
        EXPECT_EQ(force->GetTimeToLive(), 0.0f);
        for (int i = 0; i < 1000; ++i) body->ComputeForces(0.5f);
        EXPECT_EQ(body->GetForce(), Math::Vector2D(0.0f, 1.0f));
    }
}

// Free ids work as a stack. Removing 0 and then 2 leaves 2 on top, so the next adds get 2, then 0,
// and only then the new id 3.
TEST_F(PhysicsTest, ForceIdsAreReusedLastFreedFirst) {
    Forces list;
    auto make = [] { return ForceHandle(LUD_NEW ConstantForce(Math::Vector2D(), 0.0f)); };
    EXPECT_EQ(list.AddForce(make()), 0u);
    EXPECT_EQ(list.AddForce(make()), 1u);
    EXPECT_EQ(list.AddForce(make()), 2u);
    EXPECT_TRUE(list.RemoveForce(0));
    EXPECT_TRUE(list.RemoveForce(2));
    // A second removal must fail without freeing the id again, or the later adds would hand out 2
    // twice.
    EXPECT_FALSE(list.RemoveForce(2));
    EXPECT_FALSE(list.RemoveForce(7));
    EXPECT_EQ(list.AddForce(make()), 2u);
    EXPECT_EQ(list.AddForce(make()), 0u);
    EXPECT_EQ(list.AddForce(make()), 3u);
    EXPECT_TRUE(list.RemoveAllForces());
    EXPECT_EQ(list.GetFreeIds(), (std::vector<unsigned>{0, 1, 2, 3}));
}

// With mass 2, gravity gives 2 * 9.8 = 19.6, and the direction of length 5 gives the same because
// only its heading counts. Drag torque is -0.5 * 180 = -90, so it is worked out in the unit passed
// to SetAngularVelocity. At the point, the arm (2, 0) crossed with (0, 10) gives 20. In torque
// mode x alone is the torque, and y = 10 has no effect.
TEST_F(PhysicsTest, ForceKindsEvaluate) {
    auto body = MakeBody(2.0f);
    body->SetAngularVelocity(180.0f);  // pi rad/s
    struct Case {
        const char* name;
        ForceHandle force;
        Math::Point2D point;
        Math::Vector2D force_;
        float torque;
    };
    auto atPoint = [] {
        auto* f = LUD_NEW ConstantForce(Math::Vector2D(0.0f, 10.0f), 0.0f);
        f->SetMode(ConstantForce::kAtPoint);
        f->SetPosition(Math::Point2D(2.0f, 0.0f));  // two units right of the centre
        return ForceHandle(f);
    };
    auto torque = [] {
        auto* f = LUD_NEW ConstantForce(Math::Vector2D(3.0f, 10.0f), 0.0f);
        f->SetMode(ConstantForce::kTorque);
        return ForceHandle(f);
    };
    Case cases[] = {
        {"gravity", ForceHandle(LUD_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)), {}, {0.0f, -19.6f}, 0.0f},
        {"gravity of a long direction", ForceHandle(LUD_NEW GravityForce(Math::Vector2D(0.0f, -5.0f), 9.8f)), {},
         {0.0f, -19.6f}, 0.0f},
        {"drag", ForceHandle(LUD_NEW DragForce(0.0f, 0.5f)), {}, {0.0f, 0.0f}, -90.0f},
        {"at point", atPoint(), {}, {0.0f, 10.0f}, 20.0f},
        {"pure torque", torque(), {}, {0.0f, 0.0f}, 3.0f},
    };
    for (Case& c : cases) {
        // These forces are not added to the body, so each must be linked by hand before Update can
        // use the body's mass or spin.
        c.force->Initialize(body.Get());
        c.force->Update(0.02f);
        EXPECT_NEAR(c.force->GetEvaluatedForce().x, c.force_.x, 1e-5f) << c.name;
        EXPECT_NEAR(c.force->GetEvaluatedForce().y, c.force_.y, 1e-5f) << c.name;
        EXPECT_NEAR(c.force->GetEvaluatedTorque(), c.torque, 1e-4f) << c.name;
    }
}

// The factor applies to both parts of the total: 1 * 15 along x and -19.6 * 15 = -294 along y.
TEST_F(PhysicsTest, ForcesAreScaledAfterSumming) {
    Globals::scale = 15.0f;
    auto body = MakeBody(2.0f);
    body->AddForce(ForceHandle(LUD_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)));
    body->AddForce(ForceHandle(LUD_NEW ConstantForce(Math::Vector2D(1.0f, 0.0f), 0.0f)));
    body->ComputeForces(0.02f);
    EXPECT_NEAR(body->GetForce().x, 15.0f, 1e-5f);
    EXPECT_NEAR(body->GetForce().y, -19.6f * 15.0f, 1e-3f);
}

TEST_F(PhysicsTest, AttachedPointFollowsTheBody) {
    auto body = MakeBody(1.0f);
    auto* f = LUD_NEW ConstantForce(Math::Vector2D(0.0f, 1.0f), 0.0f);
    f->SetMode(ConstantForce::kAtPoint);
    f->SetPosition(Math::Point2D(1.0f, 0.0f));
    // The handle held by the body's list keeps the raw pointer f valid for the checks below.
    body->AddForce(ForceHandle(f));
    body->SetPosition(Math::Point2D(5.0f, 5.0f));
    body->SetOrientation(90.0f);
    body->ComputeForces(0.02f);
    // The point set at (1, 0) turns by 90 degrees to (0, 1), and adding the body's position (5, 5)
    // gives (5, 6).
    EXPECT_NEAR(f->GetPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(f->GetPosition().y, 6.0f, 1e-5f);
    EXPECT_NEAR(body->GetTorque(), 0.0f, 1e-5f);  // the arm now lies along the force
}

// A list that differs in every field from the forms the refusal tests write: three free ids, five
// slots, two forces.
void FillTarget(Forces& list) {
    for (int i = 0; i < 5; ++i)
        list.AddForce(ForceHandle(LUD_NEW ConstantForce(Math::Vector2D(3.5f + i, -4.25f), 6.5f)));
    // Ids 0 and 3 stay held. The removal order is neither rising nor falling, so a reordered free
    // list would change the saved bytes.
    for (unsigned id : {1u, 4u, 2u}) list.RemoveForce(id);
}

std::vector<uint8_t> StoredList(const Forces& list) {
    Core::MemoryFile file;
    list.Save(file);
    return CoreTesting::BytesOf(file);
}

TEST_F(PhysicsTest, ForceListStoredFormRoundTripsAndBoundsItsIds) {
    auto body = MakeBody(2.0f);
    for (int i = 0; i < 3; ++i) body->AddForce(ForceHandle(LUD_NEW GravityForce(Math::Vector2D(1.0f, 0.0f), 2.0f + i)));
    // Removing 1 before 0 makes the free list {1, 0}, which shows that loading keeps the order of
    // reuse and doesn't rebuild it by scanning the slots.
    body->RemoveForce(1);
    body->RemoveForce(0);
    auto loaded = Testing::RoundTrip<RigidBody>(body.Get());
    ASSERT_TRUE(loaded);
    const Forces& forces = loaded->GetForces();
    EXPECT_EQ(forces.GetFreeIds(), (std::vector<unsigned>{1, 0}));
    ASSERT_EQ(forces.GetSlots().size(), 3u);
    EXPECT_FALSE(forces.GetSlots()[0]);
    auto* gravity = dynamic_cast<GravityForce*>(forces.GetSlots()[2].Get());
    ASSERT_TRUE(gravity);
    // The force left in slot 2 was made with i = 2, so its magnitude is 2 + 2 = 4.
    EXPECT_EQ(gravity->GetMagnitude(), 4.0f);
    EXPECT_EQ(gravity->GetBody(), nullptr);  // loaded forces are not linked again

    // A free id outside the slots, one naming a held slot, or one given twice fails the load.
    const std::vector<int32_t> badIds[] = {{3}, {2}, {0, 0}, {-1}};
    for (const auto& ids : badIds) {
        Forces list;
        FillTarget(list);
        const std::vector<uint8_t> before = StoredList(list);
        Core::MemoryFile file;
        // The stored order is free id count, free ids, slot count, slots. The ids come before the
        // slots they refer to, so a bad one can't be matched against them until more has been
        // read.
        file.WriteValue(static_cast<int32_t>(ids.size()));
        for (int32_t id : ids) file.WriteValue(id);
        file.WriteValue(int32_t{3});
        file.WriteObject(nullptr);
        file.WriteObject(nullptr);
        file.WriteObject(ForceHandle(LUD_NEW DragForce()).Get());
        Core::MemoryFile in(file.GetData(), file.GetSize());
        EXPECT_FALSE(list.Load(in));
        EXPECT_TRUE(in.Failed());
        EXPECT_EQ(StoredList(list), before);
    }
}

TEST_F(PhysicsTest, ForceListRefusesOtherObjectsAndHugeCounts) {
    {
        Forces list;
        FillTarget(list);
        const std::vector<uint8_t> before = StoredList(list);
        Core::MemoryFile file;
        file.WriteValue(int32_t{0});
        file.WriteValue(int32_t{1});
        file.WriteObject(MakeBody(1.0f).Get());  // a body is no force
        Core::MemoryFile in(file.GetData(), file.GetSize());
        EXPECT_FALSE(list.Load(in));
        EXPECT_EQ(StoredList(list), before);
    }
    // Nothing follows the count in the stream, so a load that believed 1 << 30 would be expecting
    // over a billion ids that aren't there.
    for (int32_t count : {-1, 1 << 30}) {
        Forces list;
        FillTarget(list);
        const std::vector<uint8_t> before = StoredList(list);
        Core::MemoryFile file;
        file.WriteValue(count);
        Core::MemoryFile in(file.GetData(), file.GetSize());
        EXPECT_FALSE(list.Load(in)) << count;
        EXPECT_EQ(StoredList(list), before) << count;
    }
}

TEST_F(PhysicsTest, ForceCopyKeepsKindFieldsButNoLink) {
    auto body = MakeBody(2.0f);
    ForceHandle gravity(LUD_NEW GravityForce(Math::Vector2D(0.0f, 1.0f), 3.0f));
    body->AddForce(gravity);
    // This step gives the original an age of 0.25 and an evaluated force of 2 * 3 = 6 along y. The
    // clone keeps the age but starts with a zero force and no body.
    body->ComputeForces(0.25f);
    ForceHandle copy(static_cast<Force*>(gravity->Clone()));
    EXPECT_EQ(copy->GetBody(), nullptr);
    EXPECT_EQ(copy->GetTime(), 0.25f);
    EXPECT_EQ(copy->GetEvaluatedForce(), Math::Vector2D());
    EXPECT_EQ(static_cast<GravityForce*>(copy.Get())->GetMagnitude(), 3.0f);
}

}  // namespace
}  // namespace Physics2D
