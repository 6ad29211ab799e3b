// A recorded run through the sandbox with the running shoes: walk, jump onto the step 140 high,
// walk off its far end, fall below the camera's fall line, die and come back at the start.
#include <gtest/gtest.h>

#include <vector>

#include "game/testing/Wendle_PlayerSandbox.h"

namespace {

using P = PlayerClass;
using WendleTesting::PlayerSandbox;
using WendleTesting::SandboxOptions;

// Keys held over frame ranges [from, to), counted from the start of the run.
struct KeySpan {
    int32_t key;
    int from, to;
};

const KeySpan kRun[] = {
    {P::kKeyRight, 0, 250},
    {P::kKeyUp, 101, 102},
};

// Where the run must be at some frames.
enum class Expect { OnFloor, Rising, OnStep, Falling, Dead, BackAtStart };
struct Checkpoint {
    int frame;
    Expect what;
};

const Checkpoint kCheckpoints[] = {
    {50, Expect::OnFloor}, {110, Expect::Rising}, {160, Expect::OnStep}, {210, Expect::Falling},
    {250, Expect::Dead},   {330, Expect::BackAtStart},
};

TEST(PlayerRunTest, JumpOntoTheStepFallOffDieAndRespawn) {
    SandboxOptions options;
    options.currentLevel = 1;  // the running shoes only; the fall line 300 below the floor
    PlayerSandbox sandbox(options);
    PlayerClass& player = sandbox.GetPlayer();
    const float standing = sandbox.GetStandingY();
    size_t next = 0;
    for (int frame = 0; frame <= kCheckpoints[std::size(kCheckpoints) - 1].frame; ++frame) {
        for (const KeySpan& span : kRun) {
            if (frame == span.from) sandbox.Hold(span.key);
            if (frame == span.to) sandbox.Release(span.key);
        }
        sandbox.Step();
        if (next == std::size(kCheckpoints) || kCheckpoints[next].frame != frame) continue;
        SCOPED_TRACE(frame);
        const float x = player.GetPositionX();
        const float y = player.GetPositionY();
        switch (kCheckpoints[next].what) {
        case Expect::OnFloor:
            EXPECT_TRUE(player.onGround);
            EXPECT_EQ(y, standing);
            EXPECT_EQ(player.actionCode, P::kWalking);
            break;
        case Expect::Rising:
            EXPECT_FALSE(player.onGround);
            EXPECT_EQ(player.actionCode, P::kRising);
            break;
        case Expect::OnStep:
            EXPECT_TRUE(player.onGround);
            EXPECT_NEAR(y, standing + 140.0f, 0.01f);
            EXPECT_GT(x, PlayerSandbox::kStepLeftEdge);
            EXPECT_LT(x, PlayerSandbox::kStepRightEdge);
            break;
        case Expect::Falling:
            EXPECT_GT(x, PlayerSandbox::kStepRightEdge);
            EXPECT_EQ(player.actionCode, P::kFalling);
            EXPECT_FALSE(sandbox.GetCamera().frozen);
            break;
        case Expect::Dead:
            EXPECT_EQ(player.actionCode, P::kDead);
            EXPECT_LT(y, -300.0f);
            EXPECT_TRUE(sandbox.GetCamera().frozen);
            EXPECT_TRUE(sandbox.GetCap().flying);
            EXPECT_EQ(sandbox.GetRespawnCount(), 0);
            break;
        case Expect::BackAtStart:
            EXPECT_EQ(sandbox.GetRespawnCount(), 1);
            EXPECT_EQ(player.actionCode, P::kIdle);
            EXPECT_TRUE(player.onGround);
            EXPECT_EQ(x, PlayerSandbox::kStartX);
            EXPECT_EQ(y, standing);
            EXPECT_EQ(player.health, 1000.0);
            EXPECT_FALSE(sandbox.GetCamera().frozen);
            EXPECT_EQ(sandbox.GetCamera().GetPositionX(), x);
            break;
        }
        ++next;
    }
    EXPECT_EQ(next, std::size(kCheckpoints));
}

}  // namespace
