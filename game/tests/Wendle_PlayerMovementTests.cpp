// The player's walking, running and jumping in the sandbox at 0.02 s steps: jump heights per shoe,
// the winged shoes' air jump, top speeds, the walk and run animations, and the jump key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/player/Wendle_PlayerClass_AirSM_StateMachine.h"
#include "game/testing/Wendle_PlayerSandbox.h"

namespace {

using P = PlayerClass;
using WendleTesting::PlayerSandbox;
using WendleTesting::SandboxOptions;

// Taps the jump key and follows the jump until the player stands again; the highest point above
// the standing height.
float JumpHeight(PlayerSandbox& sandbox, int32_t key = P::kKeyUp) {
    const float standing = sandbox.GetStandingY();
    sandbox.Tap(key);
    float top = sandbox.GetPlayer().GetPositionY();
    for (int frame = 0; frame < 150; ++frame) {
        sandbox.Step();
        top = std::max(top, sandbox.GetPlayer().GetPositionY());
        if (sandbox.GetPlayer().onGround && frame > 5) break;
    }
    return top - standing;
}

TEST(PlayerMovementTest, JumpHeightOfEachShoe) {
    struct Case {
        int32_t shoe;
        float height;
    };
    const Case cases[] = {
        {P::kRunning, 148.8f}, {P::kIceSkates, 148.8f}, {P::kWinged, 148.8f},
        {P::kJetstream, 234.0f}, {P::kHeavy, 97.7f},
    };
    PlayerSandbox sandbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shoe);
        sandbox.Wear(c.shoe);
        sandbox.PlaceOnFloor(PlayerSandbox::kStartX);
        EXPECT_NEAR(JumpHeight(sandbox), c.height, 0.5f);
    }
}

TEST(PlayerMovementTest, OnlyTheWingedShoesJumpAgainInTheAir) {
    struct Case {
        int32_t shoe;
        bool airJump;
    };
    PlayerSandbox sandbox;
    for (const Case& c : {Case{P::kWinged, true}, Case{P::kRunning, false}, Case{P::kJetstream, false},
                          Case{P::kHeavy, false}, Case{P::kIceSkates, false}}) {
        SCOPED_TRACE(c.shoe);
        sandbox.Wear(c.shoe);
        sandbox.PlaceOnFloor(PlayerSandbox::kStartX);
        const float standing = sandbox.GetStandingY();
        PlayerClass& player = sandbox.GetPlayer();
        sandbox.Tap(P::kKeyUp);
        // The second jump at its best timing: at the top of the first.
        ASSERT_TRUE(sandbox.StepUntil([&] { return sandbox.GetVelocity().y <= 0.0f; }, 100));
        const float firstTop = player.GetPositionY() - standing;
        sandbox.Tap(P::kKeyUp);
        float top = firstTop;
        for (int frame = 0; frame < 60; ++frame) {
            sandbox.Step();
            top = std::max(top, player.GetPositionY() - standing);
        }
        if (c.airJump) {
            EXPECT_NEAR(top, 297.6f, 0.5f);
            EXPECT_EQ(player.jumpsUsed, 2);
        } else {
            EXPECT_EQ(top, firstTop);
        }
        ASSERT_TRUE(sandbox.StepUntil([&] { return player.onGround; }, 200));
    }
}

TEST(PlayerMovementTest, WalkingOffALedgeCountsAsAJump) {
    PlayerSandbox sandbox;
    sandbox.Wear(P::kWinged);
    PlayerClass& player = sandbox.GetPlayer();
    sandbox.PlaceOnFloor(PlayerSandbox::kFloorRightEdge - 40.0f);
    sandbox.Hold(P::kKeyRight);
    ASSERT_TRUE(sandbox.StepUntil([&] { return !player.onGround; }, 100));
    EXPECT_EQ(player.jumpsUsed, 1);
    sandbox.Release(P::kKeyRight);
    sandbox.Tap(P::kKeyUp);
    EXPECT_EQ(player.jumpsUsed, 2);
    EXPECT_GT(sandbox.GetVelocity().y, 0.0f);
    // No third.
    ASSERT_TRUE(sandbox.StepUntil([&] { return sandbox.GetVelocity().y < 0.0f; }, 100));
    sandbox.Tap(P::kKeyUp);
    EXPECT_LT(sandbox.GetVelocity().y, 0.0f);
}

TEST(PlayerMovementTest, JumpKeyChoosesTheKey) {
    struct Case {
        int32_t jumpKey;
        bool upJumps, spaceJumps;
    };
    // Any value but 0 and 1 makes jumping impossible.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}}) {
        SCOPED_TRACE(c.jumpKey);
        SandboxOptions options;
        options.jumpKey = c.jumpKey;
        PlayerSandbox sandbox(options);
        EXPECT_EQ(sandbox.GetPlayer().jumpKey, c.jumpKey);
        EXPECT_EQ(JumpHeight(sandbox, P::kKeyUp) > 100.0f, c.upJumps);
        EXPECT_EQ(JumpHeight(sandbox, P::kKeySpace) > 100.0f, c.spaceJumps);
    }
}

TEST(PlayerMovementTest, TopSpeedsOfWalkingAndSprinting) {
    // Each frame friction takes v to v x f - d and the push adds F x dt / m: the top speed is where
    // the two balance, v = (F dt - d) / (1 - f), with the running shoes' f 0.93 and d 1.75. Started
    // one unit below it, the speed closes in on it by the factor f per frame.
    const auto top = [](double force) { return static_cast<float>((force * 0.02 - 1.75) / (1.0 - 0.93)); };
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    sandbox.PlaceOnFloor(-850.0f);
    player.SetVelocity(Math::Vector2D(top(200.0) - 1.0f, 0.0f));
    sandbox.Hold(P::kKeyRight);
    sandbox.Step(60);
    EXPECT_EQ(player.moveForce, 200.0);
    EXPECT_NEAR(sandbox.GetVelocity().x, top(200.0), 0.02f);
    // The running shoes' sprint, while left shift is held and their stamina lasts; its move force
    // pushes from the frame after the key.
    sandbox.Hold(P::kKeyLeftShift);
    sandbox.Step();
    player.SetVelocity(Math::Vector2D(top(300.0) - 1.0f, 0.0f));
    sandbox.Step(60);
    EXPECT_EQ(player.moveForce, 300.0);
    EXPECT_NEAR(sandbox.GetVelocity().x, top(300.0), 0.02f);
    ShoeClass& running = player.GetShoe(P::kRunning);
    EXPECT_TRUE(running.inUse);
    EXPECT_NEAR(running.stamina, 2.0 - 61 * 0.02, 1e-4);
    running.stamina = 0.05;
    sandbox.Step(3);
    EXPECT_EQ(running.stamina, 0.0);
    EXPECT_FALSE(running.abilityActive);
    EXPECT_EQ(player.moveForce, 200.0);
}

TEST(PlayerMovementTest, WalkTurnsIntoRunAtTheWalksFourthFrame) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    EXPECT_EQ(player.actionCode, P::kIdle);
    sandbox.Hold(P::kKeyRight);
    sandbox.Step();
    EXPECT_EQ(player.actionCode, P::kWalking);
    EXPECT_EQ(player.GetAnimationSM()->GetCurrentStateName(), "WALK");
    EXPECT_EQ(player.GetCurrentAnimationIndex(), P::kWalkAnimation);
    EXPECT_EQ(player.GetAnimationSpeed(), 20.0f);
    EXPECT_EQ(player.GetShoe(P::kRunning).GetCurrentAnimationIndex(), ShoeClass::kWalk);
    uint32_t lastWalkFrame = 0;
    ASSERT_TRUE(sandbox.StepUntil(
        [&] {
            if (player.GetAnimationSM()->GetCurrentStateName() == "RUN") return true;
            lastWalkFrame = player.GetCurrentFrameIndex();
            return false;
        },
        50));
    EXPECT_EQ(lastWalkFrame, static_cast<uint32_t>(player.runFrame));
    EXPECT_EQ(player.GetCurrentAnimationIndex(), P::kRunAnimation);
    // Running, the animation speed follows the speed as the update sees it: after the friction step.
    sandbox.Step(100);
    const float speed = std::fabs(sandbox.GetVelocity().x) * 0.93f - 1.75f;
    EXPECT_NEAR(player.GetAnimationSpeed(), P::RunAnimationSpeed(speed, 10.0f), 1e-3);
    EXPECT_NEAR(player.GetShoe(P::kRunning).GetAnimationSpeed(), P::RunAnimationSpeed(speed, 10.0f), 1e-3);
    sandbox.Release(P::kKeyRight);
    ASSERT_TRUE(sandbox.StepUntil([&] { return player.GetAnimationSM()->GetCurrentStateName() == "IDLE"; }, 100));
    EXPECT_EQ(player.actionCode, P::kIdle);
}

TEST(PlayerMovementTest, RunAnimationSpeedFromTheHorizontalSpeed) {
    struct Case {
        float speed, animationSpeed;
    };
    // (s - 20)^2 / 30 + 10, and 70 more from 40 on.
    for (const Case& c : {Case{20.0f, 10.0f}, Case{0.0f, 23.3333f}, Case{39.999f, 23.332f},
                          Case{40.0f, 93.3333f}, Case{50.0f, 110.0f}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_NEAR(P::RunAnimationSpeed(c.speed, 10.0f), c.animationSpeed, 1e-3);
    }
}

TEST(PlayerMovementTest, GlidingFastInTheAirDropsFriction) {
    PlayerSandbox sandbox;
    PlayerClass& player = sandbox.GetPlayer();
    sandbox.Tap(P::kKeyUp);
    ASSERT_EQ(player.GetAirSM()->GetCurrentState(), AirSM::MOVE);
    // Faster than 30 in the air the player glides: friction 1, only the deceleration is lost...
    player.SetVelocity(Math::Vector2D(45.0f, 10.0f));
    sandbox.Step();
    EXPECT_TRUE(player.airGlide);
    EXPECT_EQ(player.frictionMultiplier, 1.0);
    float before = sandbox.GetVelocity().x;
    sandbox.Step();
    EXPECT_FLOAT_EQ(sandbox.GetVelocity().x, before - 1.75f);
    // ... and the arrow steers the velocity directly, by the deceleration.
    before = sandbox.GetVelocity().x;
    sandbox.Hold(P::kKeyRight);
    sandbox.Step();
    EXPECT_FLOAT_EQ(sandbox.GetVelocity().x, before);
    player.SetVelocity(Math::Vector2D(10.0f, 10.0f));
    sandbox.Step();
    EXPECT_FALSE(player.airGlide);
    EXPECT_EQ(player.frictionMultiplier, 0.93);
    ASSERT_TRUE(sandbox.StepUntil([&] { return player.onGround; }, 200));
}

}  // namespace
