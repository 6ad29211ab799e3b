// Each level as the game builds it, at the game's 0.02 s steps, played by its route with the keys alone
// from the start card through every checkpoint to the portal and the score screen, with the shoes that
// level unlocks. (Level1's route runs on the game's whole road from the intro, in Level1PlayTests.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "game/Wendle_FindObject.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/player/Wendle_ShoeClass.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/levels/logic/Wendle_Level7.h"
#include "game/testing/Wendle_Level2Route.h"
#include "game/testing/Wendle_Level3Route.h"
#include "game/testing/Wendle_Level4Route.h"
#include "game/testing/Wendle_Level5Route.h"
#include "game/testing/Wendle_Level6Route.h"
#include "game/testing/Wendle_Level7Route.h"
#include "game/testing/Wendle_Route.h"
#include "game/tests/Wendle_LevelTesting.h"

namespace {

using WendleTesting::RouteDriver;
using WendleTesting::RouteMove;

// The shoe's enum value is its bit position, the same numbering UnlockedShoes uses for its loop
// index, so the two masks can be compared directly.
constexpr uint32_t Bit(PlayerClass::Shoe shoe) { return 1u << shoe; }
// Each mask below adds one shoe to the one before it, so a change here carries into every later
// level's expectation.
constexpr uint32_t kRunningAndJetstream = Bit(PlayerClass::kRunning) | Bit(PlayerClass::kJetstream);
constexpr uint32_t kWithIceSkates = kRunningAndJetstream | Bit(PlayerClass::kIceSkates);
constexpr uint32_t kWithHeavy = kWithIceSkates | Bit(PlayerClass::kHeavy);
constexpr uint32_t kAllShoes = kWithHeavy | Bit(PlayerClass::kWinged);

struct LevelRoute {
    int32_t number;
    // Held as a function pointer, so the moves are asked for only when the test runs, not while
    // the table is initialised. A span owns nothing: the moves must live in storage that outlasts
    // the call.
    std::span<const RouteMove> (*route)();
    uint32_t shoes;  // the shoes the level unlocks, by index bit
};

const LevelRoute kLevels[] = {
    {2, WendleTesting::Level2Route, kRunningAndJetstream},
    {3, WendleTesting::Level3Route, kWithIceSkates},
    {4, WendleTesting::Level4Route, kWithHeavy},
    {5, WendleTesting::Level5Route, kAllShoes},
    {6, WendleTesting::Level6Route, kAllShoes},
    {7, WendleTesting::Level7Route, kAllShoes},
};

class LevelRouteTest : public testing::TestWithParam<LevelRoute> {};

// Packs the unlocked flags into one mask. Comparing whole masks catches a shoe unlocked too early
// as well as one that is missing.
uint32_t UnlockedShoes(const PlayerClass& player) {
    uint32_t unlocked = 0;
    for (int32_t shoe = 0; shoe < PlayerClass::kShoeCount; ++shoe)
        if (player.GetShoe(shoe).unlocked) unlocked |= 1u << shoe;
    return unlocked;
}

TEST_P(LevelRouteTest, TheRoutePlaysTheLevelByKeysAloneToTheScoreScreen) {
    const LevelRoute& param = GetParam();
    std::unique_ptr<WendleTesting::GameHarness> harness = LevelTesting::StartGameLevel(param.number);
    LevelCommon* level = LevelTesting::CurrentLevel(*harness);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetStateName(), "LEVELSTART");
    harness->Tap(Input::Key_Return);
    // The state name is matched letter for letter, so this spelling has to stay the same as the
    // level's own string.
    ASSERT_TRUE(harness->StepUntil([&] { return level->GetStateName() == "LEVELUDPATE"; }, 60));
    const PlayerClass* player = FindObject<PlayerClass>("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(UnlockedShoes(*player), param.shoes) << "the shoes the level unlocks";

    RouteDriver driver(*harness, param.route());
    // LUD_ROUTE_TRACE=N prints the trace, a line every N frames (10 without a number).
    const char* trace = std::getenv("LUD_ROUTE_TRACE");
    // atoi gives 0 for text that is not a number: "25" sets an interval of 25, while "yes" leaves
    // the driver's interval alone and still gets the trace printed below.
    if (trace && std::atoi(trace) > 0) driver.SetTraceInterval(std::atoi(trace));
    const bool done = driver.Run([&] { return level->GetStateName() == "SCORESCREEN"; }, 600);
    // Printed before the assertion, because a failed ASSERT_TRUE returns from the test and the
    // trace would be lost.
    if (!done || trace)
        for (const std::string& line : driver.GetTrace()) std::printf("%s\n", line.c_str());
    ASSERT_TRUE(done) << driver.GetFailure() << "; checkpoint " << level->GetCurrentCheckpoint() << ", deaths "
                      << level->GetDeaths();
    // Checkpoints count from 0, so a level with 7 of them must end on index 6.
    EXPECT_EQ(level->GetCurrentCheckpoint(), level->GetCheckpointCount() - 1) << "every checkpoint on the way";
    EXPECT_EQ(level->GetDeaths(), 0);
    // Finishing level 2 gives 3 and level 6 gives 7; for level 7 the sum of 8 is capped at 7.
    EXPECT_EQ(harness->GetGame().levelsUnlocked, std::min(param.number + 1, 7))
        << "the finish unlocks the next level (the last leaves the count as it is)";
    // The times are stored from index 0, so level 2 is in slot 1. The comparison is exact, so the
    // level's time must not run on after it is recorded.
    EXPECT_EQ(harness->GetGame().bestTimes[param.number - 1], level->GetLevelTime()) << "the run's time recorded";
    // The cast yields null for the other levels, which skip these checks.
    if (const Level7* last = dynamic_cast<const Level7*>(level)) {
        EXPECT_EQ(last->GetCheckpointCount(), 7);
        EXPECT_TRUE(last->IsWallRunning()) << "the plate set the column going";
    }
    const std::string title = harness->GetTitle().c_str();
    EXPECT_FALSE(title.starts_with("Error") || title.starts_with("ERROR")) << title;
    std::printf("route: %d frames, %d of them with the ability key held\n", driver.GetFrames(),
                driver.GetSprintFrames());
}

// The suffix names each case by its level, such as Level2, so one level can be picked with a test
// filter. GoogleTest needs these names to be unique, hence one row per level number.
INSTANTIATE_TEST_SUITE_P(Levels, LevelRouteTest, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<LevelRoute>& info) {
                             return "Level" + std::to_string(info.param.number);
                         });

}  // namespace
