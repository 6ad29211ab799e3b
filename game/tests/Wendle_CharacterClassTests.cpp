// The character base's physics steps and the shoe's stamina, on bodies of the player sandbox.
#include <gtest/gtest.h>

#include <cmath>

#include "game/base/Wendle_CharacterClass.h"
#include "game/player/Wendle_ShoeClass.h"
#include "game/testing/Wendle_PlayerSandbox.h"
#include "physics/Physics_MassProperties.h"

namespace {

using WendleTesting::PlayerSandbox;

// A character with a rigid body of mass 1 and no collision object.
Core::SmartPointer<CharacterClass> MakeCharacter() {
    Core::SmartPointer<CharacterClass> character(LUD_NEW CharacterClass(std::vector<Ludora::SpriteAnimationPtr>()));
    character->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 0.0f, Math::Point2D(0.0f, 0.0f)), 0);
    return character;
}

class CharacterClassTest : public ::testing::Test {
protected:
    CharacterClassTest() : holder(MakeCharacter()), character(*holder) {
        sandbox.GetPlayer().GetLayer()->AddGameObject(holder.Get());
        sandbox.Step();
    }

    Math::Vector2D Velocity() const {
        Math::Vector2D velocity;
        character.GetVelocity(velocity);
        return velocity;
    }

    PlayerSandbox sandbox;
    Core::SmartPointer<CharacterClass> holder;
    CharacterClass& character;
};

TEST_F(CharacterClassTest, FrictionStepMultipliesThenDeceleratesTowardsZero) {
    struct Case {
        double multiplier, deceleration;
        float vx, expected;
    };
    const Case cases[] = {
        {1.0, 0.1, 25.0f, 24.9f},     // ice: exactly the deceleration per step
        {1.0, 0.1, -25.0f, -24.9f},
        {1.0, 0.1, 0.1f, 0.0f},       // exactly the deceleration: stops
        {1.0, 0.1, -0.1f, 0.0f},
        {1.0, 0.1, 0.05f, 0.0f},
        {0.93, 1.75, 10.0f, 7.55f},
        {0.93, 1.75, -10.0f, -7.55f},
        {0.93, 1.75, 1.75f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "f " << c.multiplier << " d " << c.deceleration << " vx " << c.vx);
        character.frictionMultiplier = c.multiplier;
        character.deceleration = c.deceleration;
        character.SetVelocity(Math::Vector2D(c.vx, 3.0f));
        character.ApplyFriction();
        EXPECT_FLOAT_EQ(Velocity().x, c.expected);
        EXPECT_EQ(Velocity().y, 3.0f);
    }
}

TEST_F(CharacterClassTest, GravityStepHoldsTheFallAtTheTerminalSpeed) {
    character.gravity = 50.0;
    character.terminalFallSpeed = -45.0;
    struct Case {
        float vy, expected;
    };
    // At or below the terminal speed the fall is set to it; above it the velocity stays.
    for (const Case& c : {Case{-60.0f, -45.0f}, Case{-45.0f, -45.0f}, Case{-44.0f, -44.0f}, Case{10.0f, 10.0f}}) {
        SCOPED_TRACE(c.vy);
        character.SetVelocity(Math::Vector2D(7.0f, c.vy));
        character.ApplyGravity();
        EXPECT_EQ(Velocity().x, 7.0f);
        EXPECT_EQ(Velocity().y, c.expected);
    }
}

TEST_F(CharacterClassTest, GravityStepDropsTheForcesAddedBeforeIt) {
    character.gravity = 0.0;
    character.terminalFallSpeed = -1000.0;
    character.SetVelocity(Math::Vector2D(0.0f, 0.0f));
    // A push made before the gravity step of the same frame is lost; one made after it acts.
    character.ApplyPush(100.0f, 0.0f, 0.02f);
    character.ApplyGravity();
    sandbox.Step();
    EXPECT_EQ(Velocity().x, 0.0f);
    character.ApplyGravity();
    character.ApplyPush(100.0f, 0.0f, 0.02f);
    sandbox.Step();
    EXPECT_FLOAT_EQ(Velocity().x, 2.0f);  // 100 x 0.02 for a mass of 1
}

TEST(ShoeClassTest, StaminaStaysWithinZeroAndTheMaximum) {
    const Core::SmartPointer<ShoeClass> shoe(LUD_NEW ShoeClass());
    shoe->maxStamina = 2.0;
    shoe->stamina = 0.5;
    shoe->Drain(0.7f);
    EXPECT_EQ(shoe->stamina, 0.0);
    shoe->Regenerate(1.0f);
    EXPECT_EQ(shoe->stamina, 1.0);
    shoe->Regenerate(5.0f);
    EXPECT_EQ(shoe->stamina, 2.0);
}

TEST(ShoeClassTest, CopyCarriesNoShoeValues) {
    const Core::SmartPointer<ShoeClass> shoe(LUD_NEW ShoeClass());
    shoe->unlocked = true;
    shoe->stamina = 1.5;
    shoe->jumpForce = 2000.0;
    shoe->maxJumps = 2;
    const Core::SmartPointer<ShoeClass> copy(shoe->Clone());
    EXPECT_STREQ(copy->GetClassName(), "ShoeClass");
    EXPECT_FALSE(copy->unlocked);
    EXPECT_EQ(copy->stamina, 0.0);
    EXPECT_EQ(copy->jumpForce, 0.0);
    EXPECT_EQ(copy->maxJumps, 0);
}

}  // namespace
