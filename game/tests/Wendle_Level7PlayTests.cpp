// Level7 as the game builds it, at the game's 0.02 s steps: its route with its shoes, by keys alone,
// from the start card with the wall column chasing, through every checkpoint and the maze beyond the
// last, up by the teleport pad to the portal and the score screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/levels/logic/Wendle_Level7.h"
#include "game/testing/Wendle_GameHarness.h"
#include "game/testing/Wendle_Level7Route.h"
#include "game/testing/Wendle_Route.h"

namespace {

using WendleTesting::GameHarness;
using WendleTesting::RouteDriver;

// Null while the harness has no level or one of another class, so StartLevel7 can use it as a wait
// condition.
Level7* CurrentLevel(const GameHarness& harness) { return dynamic_cast<Level7*>(harness.GetLevel()); }

// Asks the game for the level by number and name, then steps until it stands. The caller owns the
// harness and gets it before the start card is dismissed.
std::unique_ptr<GameHarness> StartLevel7() {
    WendleTesting::HarnessOptions options;
    options.dt = 0.02f;
    auto harness = std::make_unique<GameHarness>(options);
    harness->Step();
    harness->GetGame().currentLevel = 7;
    harness->GetGame().nextLevel = "Level7";
    // The index 9 is the level's place in the factory, not its number 7. The wait gives up after
    // 200 steps, 4 s of game time. It throws because a gtest ASSERT needs a function returning
    // void.
    if (!harness->StepUntil([&] { return harness->GetLevelIndex() == 9 && CurrentLevel(*harness); }, 200))
        throw std::runtime_error("Level7 was not built");
    // One more step lets the new objects join their layers.
    harness->Step();
    return harness;
}

std::string Title(const GameHarness& harness) { return harness.GetTitle().c_str(); }

TEST(Level7PlayTest, TheRoutePlaysTheLevelByKeysAloneWithTheWallChasingToTheScoreScreen) {
    std::unique_ptr<GameHarness> harness = StartLevel7();
    harness->Tap(Input::Key_Return);
    ASSERT_TRUE(harness->StepUntil([&] { return CurrentLevel(*harness)->GetStateName() == "LEVELUDPATE"; }, 60));
    // Taken once and read until the end, which relies on the score screen being a state of this
    // same level object.
    Level7* level = CurrentLevel(*harness);
    RouteDriver driver(*harness, WendleTesting::Level7Route());
    const bool done = driver.Run([&] { return level->GetStateName() == "SCORESCREEN"; }, 600);
    if (!done || std::getenv("LUD_ROUTE_TRACE"))
        for (const std::string& line : driver.GetTrace()) std::printf("%s\n", line.c_str());
    ASSERT_TRUE(done) << driver.GetFailure() << "; checkpoint " << level->GetCurrentCheckpoint() << ", deaths "
                      << level->GetDeaths();
    // Checkpoints count from 0, so with 7 of them the last is 6.
    EXPECT_EQ(level->GetCurrentCheckpoint(), level->GetCheckpointCount() - 1) << "every checkpoint on the way";
    EXPECT_EQ(level->GetCheckpointCount(), 7);
    EXPECT_TRUE(level->IsWallRunning()) << "the plate set the column going";
    EXPECT_EQ(level->GetDeaths(), 0);
    EXPECT_EQ(harness->GetGame().levelsUnlocked, 7) << "the last level leaves the count as it is";
    // Best times are indexed from 0, so level 7 has slot 6. The comparison is exact: the recorded
    // time must be the level's own, unrounded.
    EXPECT_EQ(harness->GetGame().bestTimes[6], level->GetLevelTime()) << "the run's time recorded as the best";
    const std::string title = Title(*harness);
    EXPECT_FALSE(title.starts_with("Error") || title.starts_with("ERROR")) << title;
    std::printf("route: %d frames, %d of them sprinting\n", driver.GetFrames(), driver.GetSprintFrames());
}

}  // namespace
