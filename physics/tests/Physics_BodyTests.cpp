#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics/Physics_RigidBody.h"
#include "physics/tests/Physics_TestSupport.h"

namespace Physics2D {
namespace {

using Testing::PhysicsTest;
using BodyHandle = Core::SmartPointer<RigidBody>;

BodyHandle MakeBody(float mass, float inertia, const Math::Point2D& center = Math::Point2D(), int kind = 0) {
    return BodyHandle(LUD_NEW RigidBody(MassProperties(mass, inertia, center), kind, nullptr, nullptr, nullptr));
}

TEST(MassPropertiesTest, InversesAreZeroForZeroAndRecomputedOnCopy) {
    const MassProperties none(0.0f, 0.0f, Math::Point2D());
    EXPECT_EQ(none.GetInverseMass(), 0.0f);
    EXPECT_EQ(none.GetInverseInertia(), 0.0f);
    const MassProperties some(2.0f, 4.0f, Math::Point2D(1.0f, 1.0f));
    EXPECT_EQ(some.GetInverseMass(), 0.5f);
    EXPECT_EQ(some.GetInverseInertia(), 0.25f);

    MassProperties edited;
    edited.SetAll(2.0f, 7.0f, 4.0f, 9.0f, Math::Point2D(1.0f, 1.0f));
    const MassProperties copy(edited);
    EXPECT_EQ(copy.GetInverseMass(), 0.5f);
    EXPECT_EQ(copy.GetInverseInertia(), 0.25f);
    EXPECT_EQ(copy.GetCenterOfMass(), Math::Point2D(1.0f, 1.0f));
    // A body takes the record's inverses as they are.
    auto body = MakeBody(1.0f, 1.0f);
    body->SetMassProperties(edited);
    EXPECT_EQ(body->GetMassProperties().GetInverseMass(), 7.0f);
}

TEST_F(PhysicsTest, TinySpeedsBecomeZero) {
    auto body = MakeBody(1.0f, 1.0f);
    body->SetVelocity(Math::Vector2D(1e-11f, 5.0f));
    body->Update(0.02f);
    EXPECT_EQ(body->GetVelocity(), Math::Vector2D(0.0f, 5.0f));
    // A speed of exactly the process's epsilon is none, one a hair above it is kept: along x, along y
    // and turning alike.
    const float epsilon = Globals::epsilon, above = std::nextafter(Globals::epsilon, 1.0f);
    const struct {
        float speed, kept;
    } cases[] = {{epsilon, 0.0f}, {-epsilon, 0.0f}, {above, above}, {-above, -above}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        auto moving = MakeBody(1.0f, 1.0f);
        moving->SetVelocity(Math::Vector2D(c.speed, c.speed));
        moving->GetVelocityIntegrator()->GetState()[2] = c.speed;
        moving->Update(0.02f);
        EXPECT_EQ(moving->GetVelocity(), Math::Vector2D(c.kept, c.kept));
        EXPECT_EQ(moving->GetAngularVelocityRadians(), c.kept);
    }
}

TEST_F(PhysicsTest, AngularSpeedIsClampedToScaleTimesLimit) {
    Globals::scale = 15.0f;
    const float limit = 15.0f * 6.2831855f;  // about 94.25 rad/s
    for (float start : {100.0f, -100.0f}) {
        auto body = MakeBody(1.0f, 1.0f);
        body->SetAngularVelocity(start * kRadiansToDegrees);
        body->Update(0.01f);
        const float expected = std::copysign(limit, start);
        EXPECT_NEAR(body->GetAngularVelocityRadians(), expected, 1e-3f);
        // The integrator carries the clamped value on.
        EXPECT_EQ(body->GetVelocityIntegrator()->GetState()[2], body->GetAngularVelocityRadians());
        // The orientation advanced with the clamped speed.
        EXPECT_NEAR(body->GetOrientationRadians(), expected * 0.01f, 1e-4f);
    }
}

// A turning speed exactly at the limit is kept as it is, one a hair past it clamped. The limit is
// one that the clamp's passage through degrees and back does not keep to the bit, so a speed
// clamped at the limit would show.
TEST_F(PhysicsTest, AnAngularSpeedAtTheLimitIsKept) {
    const float limit = 1.11701131f;
    const float clamped = (limit * kRadiansToDegrees) * kDegreesToRadians;
    ASSERT_NE(clamped, limit);
    Globals::maximumAngularSpeed = limit;
    const struct {
        float speed, expected;
    } cases[] = {{limit, limit}, {-limit, -limit}, {std::nextafter(limit, 2.0f), clamped}, {2.0f, clamped}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        auto body = MakeBody(1.0f, 1.0f);
        body->GetVelocityIntegrator()->GetState()[2] = c.speed;
        body->Update(0.02f);
        EXPECT_EQ(body->GetAngularVelocityRadians(), c.expected);
    }
}

TEST_F(PhysicsTest, OrientationInDegreesAndMatrices) {
    auto body = MakeBody(1.0f, 1.0f);
    body->SetOrientation(90.0f);
    EXPECT_NEAR(body->GetOrientation(), 90.0f, 1e-4f);
    const Math::Point2D turned = body->GetRotationMatrix() * Math::Point2D(1.0f, 0.0f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
}

// A body's matrices follow its placement whether they are read after every change or only at the
// end: a change that does not rebuild them (a displacement, new mass properties) leaves them as the
// last placement made them.
TEST_F(PhysicsTest, MatricesReadLateAreThoseOfTheLastPlacement) {
    using Step = void (*)(RigidBody&);
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"moved, then turned",
         {[](RigidBody& b) { b.SetPosition(Math::Point2D(3.0f, -2.0f)); },
          [](RigidBody& b) { b.SetOrientation(35.0f); }}},
        {"moved, then displaced",
         {[](RigidBody& b) { b.SetPosition(Math::Point2D(3.0f, -2.0f)); },
          [](RigidBody& b) { b.Displace(1.5f, 0.5f, 0.25f); }}},
        {"turned, then given a new centre of mass",
         {[](RigidBody& b) { b.SetOrientation(-60.0f); },
          [](RigidBody& b) { b.SetMassProperties(MassProperties(2.0f, 3.0f, Math::Point2D(0.5f, 1.0f))); }}},
    };
    for (const Case& c : cases) {
        auto eager = MakeBody(1.0f, 1.0f, Math::Point2D(1.0f, 0.0f));
        auto late = MakeBody(1.0f, 1.0f, Math::Point2D(1.0f, 0.0f));
        for (Step step : c.steps) {
            step(*eager);
            (void)eager->GetMatrix();
            step(*late);
        }
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(late->GetMatrix()[i], eager->GetMatrix()[i]) << c.what << " " << i;
            EXPECT_EQ(late->GetInverseMatrix()[i], eager->GetInverseMatrix()[i]) << c.what << " " << i;
            EXPECT_EQ(late->GetRotationMatrix()[i], eager->GetRotationMatrix()[i]) << c.what << " " << i;
        }
        EXPECT_EQ(late->GetCenterOfMass(), eager->GetCenterOfMass()) << c.what;
    }
}

TEST_F(PhysicsTest, BodyTurnsAboutItsCentreOfMass) {
    auto body = MakeBody(1.0f, 1.0f, Math::Point2D(2.0f, 0.0f));
    body->SetPosition(Math::Point2D(10.0f, 5.0f));
    body->SetOrientation(90.0f);
    struct Case {
        Math::Point2D local, world;
    } cases[] = {{{2.0f, 0.0f}, {10.0f, 5.0f}}, {{3.0f, 0.0f}, {10.0f, 6.0f}}, {{2.0f, 1.0f}, {9.0f, 5.0f}}};
    for (const Case& c : cases) {
        const Math::Point2D world = body->GetMatrix() * c.local;
        EXPECT_NEAR(world.x, c.world.x, 1e-5f);
        EXPECT_NEAR(world.y, c.world.y, 1e-5f);
        const Math::Point2D back = body->GetInverseMatrix() * world;
        EXPECT_NEAR(back.x, c.local.x, 1e-5f);
        EXPECT_NEAR(back.y, c.local.y, 1e-5f);
    }
    EXPECT_NEAR(body->GetCenterOfMass().x, 10.0f, 1e-5f);
    EXPECT_NEAR(body->GetCenterOfMass().y, 5.0f, 1e-5f);
}

struct CallbackLog {
    int moves = 0;
    int oldMoves = 0;
};

void OnMove(RigidBody*, void* owner) { ++static_cast<CallbackLog*>(owner)->moves; }
void OnOldMove(RigidBody*, void* owner) { ++static_cast<CallbackLog*>(owner)->oldMoves; }

TEST_F(PhysicsTest, CallbacksTellTheOwnerAboutMoves) {
    CallbackLog log;
    BodyHandle body(LUD_NEW RigidBody(MassProperties(1.0f, 1.0f, Math::Point2D()), 0, &OnMove, &OnOldMove, &log));
    body->SetPosition(Math::Point2D(1.0f, 2.0f));
    body->SetOrientation(30.0f);
    EXPECT_EQ(log.moves + log.oldMoves, 0);
    body->Update(0.02f);
    EXPECT_EQ(log.moves, 1);
    body->UpdateMatrices(true);
    EXPECT_EQ(log.oldMoves, 1);
    EXPECT_EQ(log.moves, 1);
    // With only the old-transform callback, ordinary moves reach it too.
    body->SetTransformCallback(nullptr);
    body->Update(0.02f);
    EXPECT_EQ(log.oldMoves, 2);
}

TEST_F(PhysicsTest, EachIntegratorKindFallsUnderGravity) {
    struct Case {
        int kind;
        const char* velocityClass;
    } cases[] = {{0, "Physics2D::ODESolverEuler"}, {1, "Physics2D::ODESolverHeun"},
                 {2, "Physics2D::ODESolverRungeKuttaN4"}, {7, "Physics2D::ODESolverEuler"}};
    for (const Case& c : cases) {
        auto body = MakeBody(2.0f, 1.0f, Math::Point2D(), c.kind);
        ASSERT_TRUE(body->GetVelocityIntegrator());
        EXPECT_STREQ(body->GetVelocityIntegrator()->GetClassName(), c.velocityClass);
        body->AddForce(Core::SmartPointer<Force>(LUD_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 10.0f)));
        body->ComputeForces(0.1f);
        body->Update(0.1f);
        EXPECT_NEAR(body->GetVelocity().y, -1.0f, 1e-5f) << c.kind;
        EXPECT_LT(body->GetPosition().y, 0.0f);
    }
}

TEST_F(PhysicsTest, BodyWithoutIntegratorsKeepsItsPlace) {
    auto body = MakeBody(1.0f, 1.0f, Math::Point2D(), RigidBody::kNone);
    EXPECT_FALSE(body->GetVelocityIntegrator());
    body->SetVelocity(Math::Vector2D(3.0f, 0.0f));
    body->SetPosition(Math::Point2D(1.0f, 1.0f));
    body->Update(0.5f);
    EXPECT_EQ(body->GetPosition(), Math::Point2D(1.0f, 1.0f));
    EXPECT_EQ(body->GetVelocity(), Math::Vector2D(3.0f, 0.0f));
    // A copy always integrates.
    BodyHandle copy(LUD_NEW RigidBody(*body, nullptr));
    copy->Update(0.5f);
    EXPECT_NEAR(copy->GetPosition().x, 2.5f, 1e-6f);
}

TEST_F(PhysicsTest, CopyTakesPlacementButNoForces) {
    int owner = 0;
    auto body = MakeBody(3.0f, 2.0f, Math::Point2D(1.0f, 0.0f), RigidBody::kHeun);
    body->SetPosition(Math::Point2D(4.0f, 5.0f));
    body->SetOrientation(45.0f);
    body->SetVelocity(Math::Vector2D(1.0f, 2.0f));
    body->AddForce(Core::SmartPointer<Force>(LUD_NEW ConstantForce(Math::Vector2D(1.0f, 0.0f), 0.0f)));
    BodyHandle copy(LUD_NEW RigidBody(*body, &owner));
    EXPECT_EQ(copy->GetOwner(), &owner);
    EXPECT_EQ(copy->GetPosition(), body->GetPosition());
    EXPECT_EQ(copy->GetOrientation(), body->GetOrientation());
    EXPECT_EQ(copy->GetVelocity(), body->GetVelocity());
    EXPECT_TRUE(copy->GetForces().GetSlots().empty());
    EXPECT_STREQ(copy->GetPositionIntegrator()->GetClassName(), "Physics2D::ODESolverHeun");
    EXPECT_EQ(copy->GetPositionIntegrator()->GetState(), (StateVector{4.0f, 5.0f, 45.0f * kDegreesToRadians}));
}

TEST_F(PhysicsTest, BodyStoredFormRoundTrips) {
    auto body = MakeBody(3.0f, 2.0f, Math::Point2D(1.0f, 0.5f), RigidBody::kRungeKutta);
    body->SetPosition(Math::Point2D(4.0f, 5.0f));
    body->SetOrientation(30.0f);
    body->SetVelocity(Math::Vector2D(1.0f, -2.0f));
    body->AddForce(Core::SmartPointer<Force>(LUD_NEW GravityForce()));
    body->ComputeForces(0.02f);
    body->Update(0.02f);
    Globals::maximumAngularSpeed = 3.0f;
    Core::MemoryFile out;
    out.WriteObject(body.Get());
    Globals::maximumAngularSpeed = 1.0f;
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::SmartPointer<RigidBody> loaded(dynamic_cast<RigidBody*>(in.ReadObject()));
    ASSERT_TRUE(loaded);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(Globals::maximumAngularSpeed, 3.0f);  // a body carries the process-wide limit
    EXPECT_EQ(loaded->GetPosition(), body->GetPosition());
    EXPECT_EQ(loaded->GetOrientation(), body->GetOrientation());
    EXPECT_EQ(loaded->GetVelocity(), body->GetVelocity());
    EXPECT_EQ(loaded->GetIntegratorKind(), RigidBody::kRungeKutta);
    EXPECT_EQ(loaded->GetForces().GetSlots().size(), 1u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(loaded->GetMatrix()[i], body->GetMatrix()[i]);
    // Both go on identically: the loaded body's integrators are linked to it again.
    body->ComputeForces(0.02f);
    loaded->ComputeForces(0.02f);
    body->Update(0.02f);
    loaded->Update(0.02f);
    EXPECT_EQ(loaded->GetPosition(), body->GetPosition());
    EXPECT_EQ(loaded->GetVelocity(), body->GetVelocity());
}

TEST_F(PhysicsTest, BodyLoadRefusesOneSolverForBothStates) {
    auto body = MakeBody(1.0f, 1.0f);
    Core::MemoryFile out;
    out.WriteObject(body.Get());
    // Ids: the body 1, its velocity integrator 2, its position integrator 3 (the last record: an
    // Euler solver stores two 3-value vectors and its time). Replace that record by a second
    // reference to object 2.
    const std::string name = body->GetPositionIntegrator()->GetClassName();
    const int32_t tail = 1 + 4 + static_cast<int32_t>(name.size()) + 4 + 2 * (4 + 12) + 4;
    Core::MemoryFile tampered;
    tampered.Write(out.GetData(), out.GetSize() - tail);
    tampered.WriteValue(uint8_t{1});
    Core::WriteStdString(tampered, name);
    tampered.WriteValue(int32_t{2});
    Core::MemoryFile in(tampered.GetData(), tampered.GetSize());
    Core::SmartPointer<Core::Object> read(in.ReadObject());
    EXPECT_TRUE(in.Failed());

    // The untampered stream loads.
    Core::MemoryFile good(out.GetData(), out.GetSize());
    Core::SmartPointer<Core::Object> fine(good.ReadObject());
    EXPECT_FALSE(good.Failed());
}

TEST_F(PhysicsTest, BodyLoadRefusesAnObjectThatNamesTheBodyItself) {
    // A body without integrators ends with two null references; put a nail joint whose body is the
    // body itself (object 1) in the first. The nail would hold the half-loaded body, and dropping
    // the refused nail would destroy the body under its own load.
    Core::SmartPointer<RigidBody> body(LUD_NEW RigidBody());
    Core::MemoryFile out;
    out.WriteObject(body.Get());
    Core::MemoryFile tampered;
    tampered.Write(out.GetData(), out.GetSize() - 2);
    tampered.WriteValue(uint8_t{1});
    Core::WriteStdString(tampered, "Physics2D::JointNail");
    tampered.WriteValue(int32_t{2});
    for (int32_t v : {0, 2, 0}) tampered.WriteValue(v);
    tampered.WriteValue(true);
    tampered.WriteValue(0.5f);
    tampered.WriteValue(false);
    tampered.WriteValue(uint8_t{0});
    tampered.WriteValue(uint8_t{1});
    Core::WriteStdString(tampered, "Physics2D::RigidBody");
    tampered.WriteValue(int32_t{1});
    tampered.WriteValue(uint8_t{0});
    for (int i = 0; i < 24; ++i) tampered.WriteValue(0.0f);
    tampered.WriteValue(uint8_t{0});
    Core::MemoryFile in(tampered.GetData(), tampered.GetSize());
    Core::Object* read = in.ReadObject();
    EXPECT_TRUE(in.Failed());
    // Still a live body (the sanitizer build checks the object's type through its vtable).
    EXPECT_NE(dynamic_cast<RigidBody*>(read), nullptr);
    const Core::SmartPointer<Core::Object> held(read);
}

}  // namespace
}  // namespace Physics2D
