// Level6 as the game builds it, at the game's 0.02 s steps: its route by keys alone from the start card,
// so far as far as checkpoint 4, carried over by the moving platform.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/Wendle_FindObject.h"
#include "game/Wendle_PlayerClass.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_Level6Route.h"
#include "game/testing/Wendle_Route.h"
#include "game/tests/Wendle_LevelTesting.h"

namespace {

using WendleTesting::RouteDriver;

// Return dismisses the start card, the driver plays the route's keys, and the checks then read the
// end state from the level and the player. An ASSERT ends the test at once, while an EXPECT lets
// the later checks still report.
TEST(Level6PlayTest, TheRoutePlaysTheLevelAsFarAsItGoes) {
    std::unique_ptr<WendleTesting::GameHarness> harness = LevelTesting::StartGameLevel(6);
    LevelCommon* level = LevelTesting::CurrentLevel(*harness);
    ASSERT_NE(level, nullptr);
    harness->Tap(Input::Key_Return);
    // The state is matched by its exact text, so this string must stay spelled as the level spells
    // it. At 0.02 s a step, 60 steps allow 1.2 s of game time.
    ASSERT_TRUE(harness->StepUntil([&] { return level->GetStateName() == "LEVELUDPATE"; }, 60));

    RouteDriver driver(*harness, WendleTesting::Level6Route());
    const bool done = driver.Run();
    // Printed before the assertion below, which would leave the test on failure. Setting the
    // variable to any value prints the trace of a successful run too.
    if (!done || std::getenv("LUD_ROUTE_TRACE"))
        for (const std::string& line : driver.GetTrace()) std::printf("%s\n", line.c_str());
    ASSERT_TRUE(done) << driver.GetFailure() << "; checkpoint " << level->GetCurrentCheckpoint() << ", deaths "
                      << level->GetDeaths();
    EXPECT_EQ(level->GetCurrentCheckpoint(), 4) << "every checkpoint on the way";
    EXPECT_EQ(level->GetDeaths(), 0);
    const PlayerClass* player = FindObject<PlayerClass>("Player");
    // Has to be fatal, since the lines below dereference the player.
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlayerOnGround());
    EXPECT_GT(player->GetPositionX(), 6450.0f) << "checkpoint 4, carried over by the moving platform";
    EXPECT_LT(player->GetPositionX(), 6600.0f) << "checkpoint 4, carried over by the moving platform";
    const std::string title = harness->GetTitle().c_str();
    EXPECT_FALSE(title.starts_with("Error") || title.starts_with("ERROR")) << title;
    std::printf("route: %d frames, %d of them with the ability key held\n", driver.GetFrames(),
                driver.GetSprintFrames());
}

}  // namespace
