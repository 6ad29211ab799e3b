// Level5 as the game builds it, at the game's 0.02 s steps: its route by keys alone from the start card.
// The route passes both pairs of closing spikes and ends at the eighth checkpoint (8974). The second
// pair is passed by closing it on purpose: a dip into its gap from the left half's top sets it going,
// a heavy-shoe jump cut short by the stomp lands back on that half, which carries the player to where
// the halves meet; the right half carries it home, and a jump off its far side leaves the pair behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/Wendle_FindObject.h"
#include "game/Wendle_PlayerClass.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_Level5Route.h"
#include "game/testing/Wendle_Route.h"
#include "game/tests/Wendle_LevelTesting.h"

namespace {

using WendleTesting::RouteDriver;

TEST(Level5PlayTest, TheRoutePlaysTheLevelPastBothPairsOfClosingSpikesToTheEighthCheckpoint) {
    std::unique_ptr<WendleTesting::GameHarness> harness = LevelTesting::StartGameLevel(5);
    LevelCommon* level = LevelTesting::CurrentLevel(*harness);
    ASSERT_NE(level, nullptr);
    harness->Tap(Input::Key_Return);
    ASSERT_TRUE(harness->StepUntil([&] { return level->GetStateName() == "LEVELUDPATE"; }, 60));

    RouteDriver driver(*harness, WendleTesting::Level5Route());
    const bool done = driver.Run();
    if (!done || std::getenv("LUD_ROUTE_TRACE"))
        for (const std::string& line : driver.GetTrace()) std::printf("%s\n", line.c_str());
    ASSERT_TRUE(done) << driver.GetFailure() << "; checkpoint " << level->GetCurrentCheckpoint() << ", deaths "
                      << level->GetDeaths();
    // Standing still there a while, past both pairs.
    harness->Step(100);
    const PlayerClass* player = FindObject<PlayerClass>("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlayerOnGround());
    EXPECT_NEAR(player->GetPositionX(), 8974.0f, 12.0f);
    EXPECT_NEAR(player->GetPositionY(), -354.0f, 1.0f) << "on the platform by the eighth checkpoint";
    EXPECT_EQ(level->GetCurrentCheckpoint(), 7) << "the eighth checkpoint, at 8974, of " << level->GetCheckpointCount();
    EXPECT_EQ(level->GetDeaths(), 0);
    EXPECT_EQ(level->GetStateName(), "LEVELUDPATE");
    const std::string title = harness->GetTitle().c_str();
    EXPECT_FALSE(title.starts_with("Error") || title.starts_with("ERROR")) << title;
    std::printf("route: %d frames, %d of them sprinting\n", driver.GetFrames(), driver.GetSprintFrames());
}

}  // namespace
