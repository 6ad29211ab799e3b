// Level5 as the game builds it, at the game's 0.02 s steps: its route by keys alone, from the start card
// through every checkpoint to the portal and the score screen. The second pair of closing spikes is
// passed by closing it on purpose: a dip into its gap from the left half's top sets it going, a
// heavy-shoe jump cut short by the stomp lands back on that half, which carries the player to where
// the halves meet; the right half carries it home, and a jump off its far side leaves the pair behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/Wendle_PlayerClass.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_Level5Route.h"
#include "game/testing/Wendle_Route.h"
#include "game/tests/Wendle_LevelTesting.h"

namespace {

using WendleTesting::RouteDriver;

TEST(Level5PlayTest, TheRoutePlaysTheLevelToTheScoreScreen) {
    std::unique_ptr<WendleTesting::GameHarness> harness = LevelTesting::StartGameLevel(5);
    LevelCommon* level = LevelTesting::CurrentLevel(*harness);
    ASSERT_NE(level, nullptr);
    harness->Tap(Input::Key_Return);
    ASSERT_TRUE(harness->StepUntil([&] { return level->GetStateName() == "LEVELUDPATE"; }, 60));

    RouteDriver driver(*harness, WendleTesting::Level5Route());
    const bool done = driver.Run([&] { return level->GetStateName() == "SCORESCREEN"; }, 600);
    if (!done || std::getenv("LUD_ROUTE_TRACE"))
        for (const std::string& line : driver.GetTrace()) std::printf("%s\n", line.c_str());
    ASSERT_TRUE(done) << driver.GetFailure() << "; checkpoint " << level->GetCurrentCheckpoint() << ", deaths "
                      << level->GetDeaths();
    EXPECT_EQ(level->GetCurrentCheckpoint(), level->GetCheckpointCount() - 1) << "every checkpoint on the way";
    EXPECT_EQ(level->GetDeaths(), 0);
    EXPECT_EQ(harness->GetGame().levelsUnlocked, 6) << "the finish unlocks the next level";
    EXPECT_EQ(harness->GetGame().bestTimes[4], level->GetLevelTime()) << "the run's time recorded as the best";
    const std::string title = harness->GetTitle().c_str();
    EXPECT_FALSE(title.starts_with("Error") || title.starts_with("ERROR")) << title;
    std::printf("route: %d frames, %d of them sprinting\n", driver.GetFrames(), driver.GetSprintFrames());
}

}  // namespace
