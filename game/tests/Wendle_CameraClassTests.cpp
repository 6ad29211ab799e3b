// The following camera in the player sandbox: dead zone, bounds, fall line, markers and shake.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Ludora_Text.h"
#include "game/testing/Wendle_PlayerSandbox.h"

namespace {

using P = PlayerClass;
using WendleTesting::PlayerSandbox;
using WendleTesting::SandboxOptions;

TEST(CameraClassTest, BoundsAtStart) {
    PlayerSandbox sandbox;
    const CameraClass& camera = sandbox.GetCamera();
    EXPECT_EQ(camera.screenWidth, 1280);
    EXPECT_EQ(camera.screenHeight, 720);
    // No "Go" markers: the end marker alone, far to the right.
    ASSERT_EQ(camera.goMarkers.size(), 1u);
    EXPECT_EQ(camera.rightBound, 100 * 1280 + 200);
    EXPECT_EQ(camera.leftBound, -3 * 1280);
    EXPECT_EQ(camera.topBound, 5 * 720);
    EXPECT_EQ(camera.bottomBound, -870);  // level 5
    EXPECT_EQ(camera.shakeDirection, CameraClass::kNone);
    EXPECT_FALSE(camera.frozen);
}

TEST(CameraClassTest, DeadZone) {
    PlayerSandbox sandbox;
    CameraClass& camera = sandbox.GetCamera();
    PlayerClass& player = sandbox.GetPlayer();
    // The camera starts on the player and stays while the player stands within the zone.
    const Math::Point2D centre = camera.GetPosition();
    EXPECT_EQ(centre.x, player.GetPositionX());
    sandbox.Step(20);
    EXPECT_EQ(camera.GetPositionX(), centre.x);
    EXPECT_EQ(camera.GetPositionY(), centre.y);
    struct Case {
        float dx;
        float cameraX;  // relative to the old centre
    };
    // Beyond 60 either way the camera puts the player on the zone's edge.
    for (const Case& c : {Case{-60.0f, 0.0f}, Case{-61.0f, -1.0f}, Case{61.0f, 1.0f}, Case{200.0f, 140.0f}}) {
        SCOPED_TRACE(c.dx);
        camera.SetPosition(centre);
        sandbox.PlaceOnFloor(centre.x + c.dx);
        EXPECT_NEAR(camera.GetPositionX(), centre.x + c.cameraX, 1e-3);
    }
    // The view's edge does not pass its bound: the camera follows a player 100 beyond the zone only while
    // the view around the player, 580 either way, ends on the bound or inside it.
    const struct {
        float dx;
        int32_t leftBound, rightBound;  // relative to the old centre
        float cameraX;
    } bounds[] = {{-100.0f, -600, 100000, 0.0f},   {-100.0f, -679, 100000, 0.0f}, {-100.0f, -680, 100000, -40.0f},
                  {100.0f, -100000, 600, 0.0f},   {100.0f, -100000, 679, 0.0f},  {100.0f, -100000, 680, 40.0f}};
    for (const auto& b : bounds) {
        SCOPED_TRACE(testing::Message() << "player " << b.dx << ", bounds " << b.leftBound << " and " << b.rightBound);
        camera.leftBound = static_cast<int32_t>(centre.x) + b.leftBound;
        camera.rightBound = static_cast<int32_t>(centre.x) + b.rightBound;
        camera.SetPosition(centre);
        sandbox.PlaceOnFloor(centre.x + b.dx);
        EXPECT_EQ(camera.GetPositionX(), centre.x + b.cameraX);
    }
}

// The fall line lies 150 above the bottom bound; a player on it exactly is not below it.
TEST(CameraClassTest, FallLineIsStrict) {
    for (const float y : {-300.0f, -300.5f}) {
        SCOPED_TRACE(y);
        SandboxOptions options;
        options.currentLevel = 1;  // bottom bound -450
        PlayerSandbox sandbox(options);
        PlayerClass& player = sandbox.GetPlayer();
        // Held still where it is put: a paused player neither moves nor falls.
        player.paused = true;
        sandbox.Step();
        const Math::Point2D at(PlayerSandbox::kStartX, y);
        player.SetOldPosition(at);
        player.SetPosition(at);
        sandbox.Step(3);
        ASSERT_EQ(player.GetPositionY(), y);
        EXPECT_EQ(player.actionCode == P::kDead, y < -300.0f);
    }
}

// A "Go" marker: once the player is more than 10 past it and below it, the camera's right bound moves on
// to the next marker (here the end marker) and the camera scrolls by itself, 6 a frame, while the player
// stays ahead of it.
TEST(CameraClassTest, PassingAGoMarkerScrollsTheView) {
    const ObjectRow go{.builder = "CreateCameraTest_Go", .form = BuilderForm::D, .className = "Ludora::Text",
                       .name = "Go", .x = 300.0f, .y = 500.0f, .text = "Go", .font = "DefaultFont"};
    for (const float x : {310.0f, 310.5f}) {
        SCOPED_TRACE(x);
        SandboxOptions options;
        options.extraRows = {&go, 1};
        PlayerSandbox sandbox(options);
        CameraClass& camera = sandbox.GetCamera();
        ASSERT_EQ(camera.goMarkers.size(), 2u) << "the marker and the end marker";
        EXPECT_EQ(camera.rightBound, 500) << "200 past the first marker";
        const float cameraX = camera.GetPositionX();
        sandbox.PlaceOnFloor(x);
        const bool passed = x > 310.0f;
        EXPECT_EQ(camera.markerIndex, passed ? 1 : 0);
        EXPECT_EQ(camera.rightBound, passed ? 100 * 1280 + 200 : 500);
        EXPECT_EQ(FindObject<Ludora::Text>("Go") == nullptr, passed) << "the marker's text goes";
        if (!passed) {
            EXPECT_EQ(camera.GetPositionX(), cameraX) << "held by the right bound";
            continue;
        }
        // The ten frames that place the player: the first passes the marker and scrolls at once.
        EXPECT_EQ(camera.GetPositionX(), cameraX + 10 * 6.0f);
        EXPECT_TRUE(camera.autoScroll);
        ASSERT_TRUE(sandbox.StepUntil([&] { return !camera.autoScroll; }, 100));
        EXPECT_GE(camera.GetPositionX(), x) << "the scroll ends once it has caught up with the player";
    }
}

TEST(CameraClassTest, FallLineByLevel) {
    struct Case {
        int32_t level;
        float fallLine;
    };
    for (const Case& c : {Case{1, -300.0f}, Case{3, -430.0f}, Case{0, -750.0f}, Case{7, -750.0f}}) {
        SCOPED_TRACE(c.level);
        SandboxOptions options;
        options.currentLevel = c.level;
        PlayerSandbox sandbox(options);
        PlayerClass& player = sandbox.GetPlayer();
        // Off the floor's right end, over nothing.
        sandbox.PlaceOnFloor(PlayerSandbox::kFloorRightEdge - 30.0f);
        sandbox.Hold(P::kKeyRight);
        // The camera's test reads the position of the previous frame.
        std::vector<float> heights{player.GetPositionY()};
        ASSERT_TRUE(sandbox.StepUntil(
            [&] {
                heights.push_back(player.GetPositionY());
                return player.actionCode == P::kDead;
            },
            400));
        const float seen = heights[heights.size() - 2];
        EXPECT_LT(seen, c.fallLine);
        EXPECT_GE(heights[heights.size() - 3], c.fallLine);
        EXPECT_TRUE(sandbox.GetCamera().frozen);
    }
}

TEST(CameraClassTest, ShakeUpAndDownByFive) {
    PlayerSandbox sandbox;
    CameraClass& camera = sandbox.GetCamera();
    const float y = camera.GetPositionY();
    camera.Shake(4);
    std::vector<float> offsets;
    for (int frame = 0; frame < 40; ++frame) {
        sandbox.Step();
        const float offset = camera.GetPositionY() - y;
        if (offsets.empty() || offsets.back() != offset) offsets.push_back(offset);
    }
    EXPECT_EQ(offsets, (std::vector<float>{5, 0, -5, 0, 5, 0, -5, 0}));
    EXPECT_EQ(camera.shakeDirection, CameraClass::kNone);
    EXPECT_EQ(camera.shakeCount, 0);
    EXPECT_EQ(camera.GetPositionX(), sandbox.GetPlayer().GetPositionX());
}

TEST(CameraClassTest, FrozenNeitherShakesNorFollowsNorKills) {
    PlayerSandbox sandbox;
    CameraClass& camera = sandbox.GetCamera();
    PlayerClass& player = sandbox.GetPlayer();
    camera.Freeze();
    camera.Shake(4);
    const Math::Point2D where = camera.GetPosition();
    sandbox.PlaceOnFloor(where.x + 300.0f);
    // Far below the fall line, moved there without a sweep through the floor.
    const Math::Point2D below(player.GetPositionX(), -2000.0f);
    player.SetOldPosition(below);
    player.SetPosition(below);
    sandbox.Step(10);
    EXPECT_EQ(camera.GetPositionX(), where.x);
    EXPECT_EQ(camera.GetPositionY(), where.y);
    EXPECT_EQ(camera.shakeCount, 4);
    EXPECT_NE(player.actionCode, P::kDead);
    camera.Unfreeze();
    sandbox.Step();
    EXPECT_EQ(player.actionCode, P::kDead);
}

TEST(CameraClassTest, CopiesCarryTheMachines) {
    PlayerSandbox sandbox;
    CameraClass& camera = sandbox.GetCamera();
    camera.Shake(2);
    sandbox.Step();
    const Core::SmartPointer<CameraClass> copy(camera.Clone());
    EXPECT_STREQ(copy->GetClassName(), "CameraClass");
    EXPECT_EQ(copy->GetShakescreenSM()->GetCurrentStateName(), camera.GetShakescreenSM()->GetCurrentStateName());
    EXPECT_EQ(copy->GetShakescreenSM()->owner, copy.Get());
    EXPECT_EQ(copy->GetCheckPlayerDeathSM()->owner, copy.Get());
    EXPECT_TRUE(copy->goMarkers.empty());
}

}  // namespace
