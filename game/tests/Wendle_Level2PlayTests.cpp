// Level2 as the game builds it, at the game's 0.02 s steps: its route with the running and jetstream
// shoes, by keys alone, from the start card through every checkpoint to the portal and the score screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/Wendle_PlayerClass.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_GameHarness.h"
#include "game/testing/Wendle_Level2Route.h"
#include "game/testing/Wendle_Route.h"
#include "platform/Input_Keyboard.h"

namespace {

using WendleTesting::GameHarness;
using WendleTesting::RouteDriver;

LevelCommon* CurrentLevel(const GameHarness& harness) { return dynamic_cast<LevelCommon*>(harness.GetLevel()); }

// The game from its start, sent to the second level by the game's own road (the loading screen).
std::unique_ptr<GameHarness> StartLevel2() {
    WendleTesting::HarnessOptions options;
    options.dt = 0.02f;
    auto harness = std::make_unique<GameHarness>(options);
    harness->Step();
    harness->GetGame().SetNextLevel(2);
    const auto built = [&] {
        const LevelCommon* level = CurrentLevel(*harness);
        return level && level->GetLevelNumber() == 2;
    };
    if (!harness->StepUntil(built, 300)) throw std::runtime_error("Level2 was not built");
    harness->Step();
    return harness;
}

std::string Title(const GameHarness& harness) { return harness.GetTitle().c_str(); }

TEST(Level2PlayTest, TheRoutePlaysTheLevelByKeysAloneToTheScoreScreen) {
    std::unique_ptr<GameHarness> harness = StartLevel2();
    LevelCommon* level = CurrentLevel(*harness);
    ASSERT_EQ(level->GetStateName(), "LEVELSTART");
    harness->Tap(Input::Key_Return);
    ASSERT_TRUE(harness->StepUntil([&] { return level->GetStateName() == "LEVELUDPATE"; }, 60));

    RouteDriver driver(*harness, WendleTesting::Level2Route());
    const bool done = driver.Run([&] { return level->GetStateName() == "SCORESCREEN"; }, 400);
    if (!done || std::getenv("LUD_ROUTE_TRACE"))
        for (const std::string& line : driver.GetTrace()) std::printf("%s\n", line.c_str());
    ASSERT_TRUE(done) << driver.GetFailure() << "; checkpoint " << level->GetCurrentCheckpoint();
    // Every checkpoint on the way, in order, without a death.
    EXPECT_EQ(level->GetCurrentCheckpoint(), level->GetCheckpointCount() - 1);
    EXPECT_EQ(level->GetDeaths(), 0);
    EXPECT_EQ(harness->GetGame().levelsUnlocked, 3);
    std::printf("route: %d frames, %d of them with the ability key\n", driver.GetFrames(), driver.GetSprintFrames());
    EXPECT_FALSE(Title(*harness).starts_with("Error") || Title(*harness).starts_with("ERROR")) << Title(*harness);
}

}  // namespace
