// Level4 as the game builds it, at the game's 0.02 s steps: its route by keys alone, from the start card
// through every checkpoint to the portal and the score screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/Wendle_PlayerClass.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_Level4Route.h"
#include "game/testing/Wendle_Route.h"
#include "game/tests/Wendle_LevelTesting.h"

namespace {

using WendleTesting::RouteDriver;

TEST(Level4PlayTest, TheRoutePlaysTheLevelToTheScoreScreen) {
    std::unique_ptr<WendleTesting::GameHarness> harness = LevelTesting::StartGameLevel(4);
    LevelCommon* level = LevelTesting::CurrentLevel(*harness);
    ASSERT_NE(level, nullptr);
    harness->Tap(Input::Key_Return);
    ASSERT_TRUE(harness->StepUntil([&] { return level->GetStateName() == "LEVELUDPATE"; }, 60));

    RouteDriver driver(*harness, WendleTesting::Level4Route());
    // LUD_ROUTE_TRACE=N prints the trace, a line every N frames.
    if (const char* every = std::getenv("LUD_ROUTE_TRACE")) driver.SetTraceInterval(std::atoi(every));
    const bool done = driver.Run([&] { return level->GetStateName() == "SCORESCREEN"; }, 600);
    if (!done || std::getenv("LUD_ROUTE_TRACE"))
        for (const std::string& line : driver.GetTrace()) std::printf("%s\n", line.c_str());
    ASSERT_TRUE(done) << driver.GetFailure() << "; checkpoint " << level->GetCurrentCheckpoint() << ", deaths "
                      << level->GetDeaths();
    EXPECT_EQ(level->GetCurrentCheckpoint(), level->GetCheckpointCount() - 1) << "every checkpoint on the way";
    EXPECT_EQ(level->GetDeaths(), 0);
    EXPECT_EQ(harness->GetGame().levelsUnlocked, 5) << "the finish unlocks the next level";
    EXPECT_EQ(harness->GetGame().bestTimes[3], level->GetLevelTime()) << "the run's time recorded as the best";
    const std::string title = harness->GetTitle().c_str();
    EXPECT_FALSE(title.starts_with("Error") || title.starts_with("ERROR")) << title;
    std::printf("route: %d frames, %d of them sprinting\n", driver.GetFrames(), driver.GetSprintFrames());
}

}  // namespace
