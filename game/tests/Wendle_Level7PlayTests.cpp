// Level7 as the game builds it, at the game's 0.02 s steps: its route with its shoes, by keys alone,
// from the start card with the wall column chasing, as far as the route goes yet: past the second
// checkpoint after the start, on through every checkpoint, and beyond the last into the maze before the
// teleport pad.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Ludora_GameObject.h"
#include "game/Wendle_PlayerClass.h"
#include "game/levels/logic/Wendle_Level7.h"
#include "game/testing/Wendle_GameHarness.h"
#include "game/testing/Wendle_Level7Route.h"
#include "game/testing/Wendle_Route.h"

namespace {

using WendleTesting::GameHarness;
using WendleTesting::RouteDriver;

Level7* CurrentLevel(const GameHarness& harness) { return dynamic_cast<Level7*>(harness.GetLevel()); }

std::unique_ptr<GameHarness> StartLevel7() {
    WendleTesting::HarnessOptions options;
    options.dt = 0.02f;
    auto harness = std::make_unique<GameHarness>(options);
    harness->Step();
    harness->GetGame().currentLevel = 7;
    harness->GetGame().nextLevel = "Level7";
    if (!harness->StepUntil([&] { return harness->GetLevelIndex() == 9 && CurrentLevel(*harness); }, 200))
        throw std::runtime_error("Level7 was not built");
    harness->Step();
    return harness;
}

std::string Title(const GameHarness& harness) { return harness.GetTitle().c_str(); }

TEST(Level7PlayTest, TheRoutePlaysTheLevelByKeysAloneWithTheWallChasing) {
    std::unique_ptr<GameHarness> harness = StartLevel7();
    harness->Tap(Input::Key_Return);
    ASSERT_TRUE(harness->StepUntil([&] { return CurrentLevel(*harness)->GetStateName() == "LEVELUDPATE"; }, 60));
    Level7* level = CurrentLevel(*harness);
    RouteDriver driver(*harness, WendleTesting::Level7Route());
    const bool done = driver.Run();
    if (!done || std::getenv("LUD_ROUTE_TRACE"))
        for (const std::string& line : driver.GetTrace()) std::printf("%s\n", line.c_str());
    ASSERT_TRUE(done) << driver.GetFailure() << "; checkpoint " << level->GetCurrentCheckpoint();
    // Past the last checkpoint, the last tunnel and the spring beyond it, hovering clear of the spiked
    // platform in the maze (its spikes end at 13954), between their top (758) and the ceiling (905);
    // the column chasing behind.
    const PlayerClass* player = harness->Find<PlayerClass>("Player");
    EXPECT_GT(player->health, 0.0) << "alive";
    EXPECT_FALSE(player->IsPlayerOnGround());
    EXPECT_GT(player->GetPositionX(), 13972.0f);
    EXPECT_GT(player->GetPositionY(), 758.0f + 36.0f);
    EXPECT_LT(player->GetPositionY(), 905.0f - 34.0f);
    EXPECT_EQ(level->GetCurrentCheckpoint(), 6);
    EXPECT_EQ(level->GetCheckpointCount(), 7);
    EXPECT_TRUE(level->IsWallRunning()) << "the plate set the column going";
    EXPECT_LT(harness->Find<Ludora::GameObject>("VSpikes1")->GetPositionX(), player->GetPositionX() - 300.0f);
    EXPECT_EQ(level->GetDeaths(), 0);
    std::printf("route: %d frames\n", driver.GetFrames());
    EXPECT_FALSE(Title(*harness).starts_with("Error") || Title(*harness).starts_with("ERROR")) << Title(*harness);
}

}  // namespace
