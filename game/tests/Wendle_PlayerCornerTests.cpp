// The player against the top corner of a wall column it only just fails to clear.
#include <gtest/gtest.h>

#include <vector>

#include "game/testing/Wendle_PlayerSandbox.h"

namespace {

using P = PlayerClass;
using WendleTesting::PlayerSandbox;
using WendleTesting::SandboxOptions;

constexpr float kWallX = 400.0f;
constexpr float kWallTop = 310.0f;  // 300 above the floor, 2.4 above the feet at the double jump's peak
constexpr float kWallLeftFace = kWallX - 11.0f;

ObjectRow Block(float y) {
    return {.builder = "CreatePlayerSandbox_BlockWall", .form = BuilderForm::A, .typeId = 42, .name = "BlockWall",
            .x = kWallX, .y = y, .z = -0.3f, .flipH = true, .collisionType = 1};
}

// The winged shoes' second jump at the first one's peak, the right arrow held into the column: the
// feet come up level with the top at its corner and the player goes on onto the top, rather than
// hanging on the corner neither standing nor falling.
TEST(PlayerCornerTest, AJumpIntoAColumnsTopCornerEndsStandingOnTheTop) {
    const std::vector<ObjectRow> rows = {Block(kWallTop - 36.0f), Block(213.0f), Block(152.0f), Block(91.0f),
                                         Block(45.0f)};
    SandboxOptions options;
    options.extraRows = rows;
    PlayerSandbox sandbox(options);
    PlayerClass& player = sandbox.GetPlayer();
    sandbox.Wear(P::kWinged);
    sandbox.PlaceOnFloor(kWallX - 70.0f);
    sandbox.Hold(P::kKeyRight);
    sandbox.Tap(P::kKeyUp);
    ASSERT_TRUE(sandbox.StepUntil([&] { return sandbox.GetVelocity().y <= 0.0f; }, 100));
    sandbox.Tap(P::kKeyUp);
    ASSERT_TRUE(sandbox.StepUntil([&] { return player.GetPositionX() > kWallLeftFace; }, 100))
        << "held at " << player.GetPositionX() << ", " << player.GetPositionY();
    EXPECT_TRUE(player.onGround);
    EXPECT_NEAR(player.GetPositionY() - 36.0f, kWallTop, 0.01f);
}

}  // namespace
