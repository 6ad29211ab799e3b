// Physics links of game objects, and a sprite with a box collision actor and a rigid body falling
// onto a static floor segment through the real frame step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/tests/Collision_TestActors.h"
#include "core/Core_Memory.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sprite.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "physics/Physics_Engine.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_RigidBody.h"

namespace {

using Ludora::Testing::GameHarness;
using Ludora::Testing::OneLevelFactory;

struct LinkFixture {
    // One frame is run before the test body starts using the level and its layer.
    LinkFixture() : harness(OneLevelFactory("links")) { harness.Step(); }
    Ludora::Layer& Layer() const { return *harness.GetLevel()->GetLayer(0); }
    GameHarness harness;
};

Physics2D::MassProperties Box(float mass, float half) {
    // The inertia of a solid rectangle is m * (w² + h²) / 12; with both sides 2 * half, the sum of
    // the squares is 8 * half². A mass of 1 and a half side of 10 give 800 / 12 = 66.7. The centre
    // of mass lies at the object's origin.
    return Physics2D::MassProperties(mass, mass * (8.0f * half * half) / 12.0f, Math::Point2D());
}

TEST(PhysicsLinkTest, BodyPlacementVelocityAndRemoval) {
    LinkFixture f;
    Core::SmartPointer<Ludora::GameObject> object(LUD_NEW Ludora::GameObject());
    object->SetPosition(Math::Point2D(30.0f, 40.0f));
    object->SetRotationAngle(15.0f);
    EXPECT_FALSE(object->SetVelocity(Math::Vector2D(1.0f, 0.0f))) << "no body yet";
    EXPECT_EQ(object->GetSpeed(), 0.0f);
    ASSERT_TRUE(object->AddPhysicalProperties(Box(1.0f, 10.0f), 0));
    const unsigned id = object->GetPhysicsId();
    // An object has at most one body. The second call is refused and leaves the first body and its
    // id in place, even though the mass differs.
    EXPECT_FALSE(object->AddPhysicalProperties(Box(2.0f, 10.0f), 0));
    EXPECT_EQ(object->GetPhysicsId(), id);
    Physics2D::PhysicsEngine& physics = *f.harness.GetGame().GetPhysicsEngine();
    Physics2D::RigidBody* body = physics.GetRigidBody(id).Get();
    ASSERT_NE(body, nullptr);
    // The body starts from the placement the object had when the properties were added, so
    // position and angle are set before that call.
    EXPECT_EQ(body->GetPosition(), Math::Point2D(30.0f, 40.0f));
    EXPECT_NEAR(body->GetOrientation(), 15.0f, 1e-4f);
    EXPECT_EQ(body->GetOwner(), object.Get());

    ASSERT_TRUE(object->SetVelocity(Math::Vector2D(3.0f, 4.0f)));
    // (3, 4) already has length 5, so setting the speed to 5 must leave the velocity as it is; a
    // call that lost the direction would show up here.
    ASSERT_TRUE(object->SetSpeed(5.0f));
    Math::Vector2D v;
    ASSERT_TRUE(object->GetVelocity(v));
    EXPECT_NEAR(v.x, 3.0f, 1e-4f);
    EXPECT_NEAR(v.y, 4.0f, 1e-4f);
    // The direction need not have unit length: (0, -2) is normalised to (0, -1) and multiplied by
    // the current speed of 5, giving (0, -5).
    ASSERT_TRUE(object->SetVelocityDirection(Math::Vector2D(0.0f, -2.0f)));
    ASSERT_TRUE(object->GetVelocity(v));
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, -5.0f, 1e-4f);
    ASSERT_TRUE(object->SetVelocity(Math::Vector2D(0.0f, 0.0f)));
    // Setting a speed scales the velocity along its present direction, and a zero velocity has
    // none. The call still reports success, because a body exists.
    ASSERT_TRUE(object->SetSpeed(5.0f));
    EXPECT_EQ(object->GetSpeed(), 0.0f) << "a body at rest stays at rest";

    // The body's moves come back to the object through its callbacks.
    body->SetPosition(Math::Point2D(1.0f, 2.0f));
    body->UpdateMatrices(false);
    EXPECT_EQ(object->GetPosition(), Math::Point2D(1.0f, 2.0f));

    EXPECT_TRUE(object->RemovePhysicalProperties());
    EXPECT_FALSE(object->RemovePhysicalProperties());
    // The id no longer leads to a body once the properties are removed. `body` is a raw pointer
    // and is not used from here on.
    EXPECT_EQ(physics.GetRigidBody(id).Get(), nullptr);
}

TEST(PlacementTest, DirectionsTurnTheObject) {
    LinkFixture f;
    Core::SmartPointer<Ludora::GameObject> object(LUD_NEW Ludora::GameObject());
    const struct {
        float x, y, degrees;
    } cases[] = {{0.0f, 1.0f, 90.0f}, {-1.0f, 0.0f, 180.0f}, {1.0f, -1.0f, -45.0f}};
    for (const auto& c : cases) {
        // The angle is atan2(y, x) in degrees and runs negative below the x axis: (1, -1) has
        // length 1.41 and gives -45, not 315.
        object->SetDirection(c.x, c.y);
        EXPECT_NEAR(object->GetRotationAngle(), c.degrees, 1e-3f);
    }
    object->SetRotationAngle(0.0f);
    object->SetDirectionY(1.0f);  // (1, 1)
    EXPECT_NEAR(object->GetRotationAngle(), 45.0f, 1e-3f);
    object->SetDirectionX(0.0f);  // (0, sin 45)
    EXPECT_NEAR(object->GetRotationAngle(), 90.0f, 1e-3f);
    // The direction is read back from the angle, so it has unit length again although its y
    // component was 0.71 when x was set to 0.
    EXPECT_NEAR(object->GetDirection().y, 1.0f, 1e-5f);
}

// A 20-unit box dropped 200 units under a gravity of 200 units/s² comes to rest on a static floor
// within 3 s and stays there, for each integrator, with no collision thickness (only resting
// contacts within rounding hold it) and with the thickness the game's objects use.
TEST(PhysicsLinkTest, FallingSpriteRestsOnTheFloor) {
    const struct {
        int integrator;
        float thickness;
    } cases[] = {
        {Physics2D::RigidBody::kEuler, 0.0f},      {Physics2D::RigidBody::kHeun, 0.0f},
        {Physics2D::RigidBody::kRungeKutta, 0.0f}, {Physics2D::RigidBody::kEuler, 4.0f},
        {Physics2D::RigidBody::kHeun, 4.0f},       {Physics2D::RigidBody::kRungeKutta, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("integrator " + std::to_string(c.integrator) + ", thickness " + std::to_string(c.thickness));
        LinkFixture f;
        // The test owns the actor and hands it over by address below, so it has to outlive the
        // sprite's collision object.
        std::unique_ptr<Collision2D::Testing::TestActor> box = Collision2D::Testing::MakeBoxActor(10.0f);
        f.Layer().SetCollisionProperties(Math::Point2D(-1000.0f, -1000.0f), 2000, 2000, 100);
        ASSERT_NE(f.Layer().AddStaticLineSegment(Math::Point2D(-500.0f, 0.0f), Math::Point2D(500.0f, 0.0f), 0, 1), 0u);

        Core::SmartPointer<Ludora::Sprite> sprite(LUD_NEW Ludora::Sprite(std::vector<Ludora::SpriteAnimationPtr>()));
        // The floor lies at y = 0 and the box reaches 10 units below its centre, so 210 leaves a
        // drop of 200. Under 200 units/s² that takes sqrt(2 * 200 / 200) = 1.41 s, about half of
        // the 180 frames run before the first check.
        sprite->SetPosition(Math::Point2D(0.0f, 210.0f));
        auto* object = LUD_NEW Collision2D::DynamicObject();
        object->AddCollisionData(&box->actor, 0, 0);
        object->SetCollisionType(1);
        object->SetCollisionThickness(c.thickness);
        object->SetCanCollid(0, true);
        object->SetUpdateOnIdle(true);
        ASSERT_NE(sprite->AddCollision(object, f.Layer().GetCollisionId()), 0u);
        object->ResetOldTransform();
        ASSERT_TRUE(sprite->AddPhysicalProperties(Box(1.0f, 10.0f), c.integrator));
        ASSERT_TRUE(sprite->AddForce(Core::SmartPointer<Physics2D::Force>(
            LUD_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 200.0f))));
        f.Layer().AddGameObject(sprite.Get());

        f.harness.Step(180);
        const float rest = sprite->GetPositionY();
        // The centre should rest half a box above the floor. The same tolerance holds for both
        // thicknesses, so a thickness of 4 must not leave the box floating or sunk by that amount.
        EXPECT_NEAR(rest, 10.0f, 1.0f) << "resting on the floor";
        // The extremes are gathered over another 180 frames, since a box that bounces or creeps
        // could pass a single reading. The spread catches jitter, the lowest value sinking, and
        // the largest angle a box that tips onto a corner.
        float low = rest, high = rest, turn = 0.0f;
        for (int i = 0; i < 180; ++i) {
            f.harness.Step();
            low = std::min(low, sprite->GetPositionY());
            high = std::max(high, sprite->GetPositionY());
            turn = std::max(turn, std::fabs(sprite->GetRotationAngle()));
        }
        EXPECT_LT(high - low, 0.5f) << "no jitter";
        EXPECT_GT(low, 9.0f) << "no sinking";
        EXPECT_LT(turn, 1.0f) << "flat on the floor";
        // Destruction is requested here and carried out by the following frame, while the actor
        // and the harness still exist.
        sprite->Destroy();
        f.harness.Step();
    }
}

// The position pass places bodies where no sweep sees the move. A body a hair above the floor that
// a contact pushes 6 units in (past the 4 units within which the sweep still meets the floor) is
// placed no deeper than the floor holds, body and object alike, and stays on the floor after; moved
// the whole way, it fell through the floor.
TEST(PhysicsLinkTest, PositionPassDoesNotPushABodyThroughTheFloor) {
    for (const bool circle : {true, false}) {
        SCOPED_TRACE(circle ? "circle" : "box");
        LinkFixture f;
        std::unique_ptr<Collision2D::Testing::TestActor> shape;
        if (circle) {
            // The circle is put together by hand from one frame with a bounding square of ±8 and a
            // circle of radius 8. The box has the same half size, so start height and limits hold
            // for both shapes.
            shape = std::make_unique<Collision2D::Testing::TestActor>();
            Collision2D::CollisionFrame* frame = shape->AddFrame(0);
            frame->SetBoundingRectangle(Collision2D::LudRect(8.0f, -8.0f, 8.0f, -8.0f), true);
            frame->AddCircle(Math::Point2D(0.0f, 0.0f), 8.0f, 1, true);
        } else {
            shape = Collision2D::Testing::MakeBoxActor(8.0f);
        }
        f.Layer().SetCollisionProperties(Math::Point2D(-1000.0f, -1000.0f), 2000, 2000, 100);
        ASSERT_NE(f.Layer().AddStaticLineSegment(Math::Point2D(-500.0f, 0.0f), Math::Point2D(500.0f, 0.0f), 0, 1), 0u);

        Core::SmartPointer<Ludora::Sprite> sprite(LUD_NEW Ludora::Sprite(std::vector<Ludora::SpriteAnimationPtr>()));
        sprite->SetPosition(Math::Point2D(0.0f, 8.05f));
        auto* object = LUD_NEW Collision2D::DynamicObject();
        object->AddCollisionData(&shape->actor, 0, 0);
        object->SetCollisionType(1);
        object->SetCollisionThickness(4.0f);
        object->SetCanCollid(0, true);
        ASSERT_NE(sprite->AddCollision(object, f.Layer().GetCollisionId()), 0u);
        object->ResetOldTransform();
        ASSERT_TRUE(sprite->AddPhysicalProperties(Box(1.0f, 8.0f), 0));
        f.Layer().AddGameObject(sprite.Get());
        // No force has been added yet, so the body stays just above the floor during this frame
        // and the displacement below starts from there.
        f.harness.Step();

        // What the position pass does with a body it moves.
        Physics2D::RigidBody* body = f.harness.GetGame().GetPhysicsEngine()->GetRigidBody(sprite->GetPhysicsId()).Get();
        ASSERT_NE(body, nullptr);
        const float start = sprite->GetPositionY();
        // The full move would put the centre at about 2.05, nearly 6 units deep in the floor.
        body->Displace(0.0f, -6.0f, 0.0f);
        body->UpdateMatrices(true);
        EXPECT_LT(sprite->GetPositionY(), start) << "moved part of the way";
        // Half of the thickness of 4 is 2, so the centre, 8 above the floor when touching, may go
        // down to 6; the 0.001 allows for rounding.
        EXPECT_GE(sprite->GetPositionY(), 6.0f - 1e-3f) << "no more than half the thickness in";
        // If only the object were held back, the body would keep the deep pose and carry the
        // object into the floor on its next update.
        EXPECT_EQ(body->GetPosition(), sprite->GetPosition()) << "the body takes the shortened pose";

        // Gravity comes in only now, so that the displacement alone accounts for the positions
        // checked above.
        ASSERT_TRUE(sprite->AddForce(Core::SmartPointer<Physics2D::Force>(
            LUD_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 200.0f))));
        f.harness.Step(60);
        // A body that had slipped through would be far below zero after a second of free fall,
        // which covers 100 units at this gravity.
        EXPECT_GT(sprite->GetPositionY(), 6.0f) << "resting on the floor";
        sprite->Destroy();
        f.harness.Step();
    }
}

}  // namespace
