// Level1 as the game builds it: the player standing at its start and at every checkpoint, and a route
// that plays it from the start card through every checkpoint to the portal and the score screen with
// the running shoes, by keys alone, at the game's 0.02 s steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/Wendle_Checkpoint.h"
#include "game/Wendle_PlayerClass.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_GameHarness.h"
#include "game/testing/Wendle_Level1Route.h"
#include "game/testing/Wendle_Route.h"

namespace {

using WendleTesting::GameHarness;
using WendleTesting::RouteDriver;

LevelCommon* CurrentLevel(const GameHarness& harness) { return dynamic_cast<LevelCommon*>(harness.GetLevel()); }

// The game from its start, sent to the first level by the game's own road (the loading screen).
std::unique_ptr<GameHarness> StartLevel1() {
    WendleTesting::HarnessOptions options;
    options.dt = 0.02f;
    auto harness = std::make_unique<GameHarness>(options);
    harness->Step();
    harness->GetGame().currentLevel = 1;
    harness->GetGame().nextLevel = "Level1";
    if (!harness->StepUntil([&] { return harness->GetLevelIndex() == 3 && CurrentLevel(*harness); }, 200))
        throw std::runtime_error("Level1 was not built");
    harness->Step();
    return harness;
}

std::string Title(const GameHarness& harness) { return harness.GetTitle().c_str(); }

TEST(Level1PlayTest, ThePlayerStandsAtTheStartAndAtEveryCheckpoint) {
    std::unique_ptr<GameHarness> harness = StartLevel1();
    harness->Tap(Input::Key_Return);
    ASSERT_TRUE(harness->StepUntil([&] { return CurrentLevel(*harness)->GetStateName() == "LEVELUDPATE"; }, 60));
    PlayerClass* player = harness->Find<PlayerClass>("Player");
    ASSERT_NE(player, nullptr);
    std::vector<Math::Point2D> places = {player->GetPosition()};
    Ludora::GameObjectList flags;
    harness->GetLevel()->GetGameObjectsByName("Checkpoint", flags);
    ASSERT_EQ(flags.size(), 6u);
    for (const auto& flag : flags) places.push_back(flag->GetPosition());
    for (const Math::Point2D& place : places) {
        SCOPED_TRACE(testing::Message() << "placed at (" << place.x << ", " << place.y << ")");
        player->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        player->SetOldPosition(place);
        player->SetPosition(place);
        harness->Step(100);
        const float y = player->GetPositionY();
        harness->Step(20);
        EXPECT_TRUE(player->IsPlayerOnGround());
        EXPECT_FALSE(player->IsRespawnPending());
        EXPECT_NEAR(player->GetPositionY(), y, 0.5f) << "at rest";
        EXPECT_NEAR(player->GetPositionX(), place.x, 40.0f) << "where it was put";
    }
    EXPECT_EQ(CurrentLevel(*harness)->GetDeaths(), 0);
    EXPECT_FALSE(Title(*harness).starts_with("Error") || Title(*harness).starts_with("ERROR")) << Title(*harness);
}

TEST(Level1PlayTest, TheRouteReachesThePortalAndTheScoreScreen) {
    std::unique_ptr<GameHarness> harness = StartLevel1();
    harness->Tap(Input::Key_Return);
    ASSERT_TRUE(harness->StepUntil([&] { return CurrentLevel(*harness)->GetStateName() == "LEVELUDPATE"; }, 60));
    RouteDriver driver(*harness, WendleTesting::Level1Route());
    LevelCommon* level = CurrentLevel(*harness);
    const bool done = driver.Run([&] { return level->GetStateName() == "SCORESCREEN"; }, 600);
    if (!done || std::getenv("LUD_ROUTE_TRACE"))
        for (const std::string& line : driver.GetTrace()) std::printf("%s\n", line.c_str());
    ASSERT_TRUE(done) << driver.GetFailure() << "; checkpoint " << level->GetCurrentCheckpoint();
    EXPECT_EQ(level->GetCurrentCheckpoint(), level->GetCheckpointCount() - 1) << "every checkpoint on the way";
    EXPECT_EQ(level->GetDeaths(), 0);
    std::printf("route: %d frames, %d of them sprinting\n", driver.GetFrames(), driver.GetSprintFrames());
    EXPECT_FALSE(Title(*harness).starts_with("Error") || Title(*harness).starts_with("ERROR")) << Title(*harness);
}

}  // namespace
