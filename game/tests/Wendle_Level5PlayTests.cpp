// Level5 as the game builds it, at the game's 0.02 s steps: its route by keys alone from the start card.
// The route ends on the blocks between the two pairs of closing spikes (4857 to 4922, their tops at -453):
// past the second pair (halves at 4906 and 5209, spikes hanging over it from 4945 to 5178 at -338) no
// way is known. Every shoe's jump from the floor rises at least 90 and the hanging spikes leave 76; the
// pair closes on a player standing between its halves and never on one on their tops; and a hover from
// the blocks, the winged shoes reaching at most 9.6 a frame in the air, falls 45 (from under the hanging
// spikes to the tops) before it has covered the 254 from 4927 to the right half at 5181. The nearest
// miss: the hover over the first pair carried on at the sprint's speed (10.8 a frame), with the winged
// shoes' second jump over the blocks (its head against the platform's foot at -327), clears the
// hanging spikes by 1.6 and reaches the right half's top with its feet 0.2 above the top corner of
// the half's spiked face (5193, -453), which it touches; no timing of the route's moves found a higher
// pass.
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

TEST(Level5PlayTest, TheRoutePlaysTheLevelToTheBlocksBetweenTheClosingSpikes) {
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
    // Standing still there a while, out of both pairs' reach.
    harness->Step(100);
    const PlayerClass* player = FindObject<PlayerClass>("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlayerOnGround());
    EXPECT_NEAR(player->GetPositionX(), 4885.0f, 12.0f);
    EXPECT_NEAR(player->GetPositionY(), -417.0f, 1.0f) << "on the blocks' tops";
    EXPECT_EQ(level->GetCurrentCheckpoint(), 3) << "the fourth checkpoint, at 4327, of " << level->GetCheckpointCount();
    EXPECT_EQ(level->GetDeaths(), 0);
    EXPECT_EQ(level->GetStateName(), "LEVELUDPATE");
    const std::string title = harness->GetTitle().c_str();
    EXPECT_FALSE(title.starts_with("Error") || title.starts_with("ERROR")) << title;
    std::printf("route: %d frames, %d of them sprinting\n", driver.GetFrames(), driver.GetSprintFrames());
}

}  // namespace
