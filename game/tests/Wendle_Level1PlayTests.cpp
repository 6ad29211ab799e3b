// Level1 as the game builds it, at the game's 0.02 s steps: the level holds the player up at its start
// and at every checkpoint; and the game's whole road by keys alone, from the intro through the hub's
// first bed, Level1 played by its route with the running shoes to the portal and the score screen, back
// to the hub with the second bed open, and the progress file the orderly exit writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/world/Wendle_DisplayText.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_TempPlatform.h"
#include "engine/Ludora_Text.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_GameHarness.h"
#include "game/testing/Wendle_HubRoute.h"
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

// Put at its start and at every checkpoint (where a respawn puts it), the player comes to rest on
// ground, alive, where it was put.
TEST(Level1PlayTest, TheLevelHoldsThePlayerUpAtItsStartAndEveryCheckpoint) {
    std::unique_ptr<GameHarness> harness = StartLevel1();
    harness->Tap(Input::Key_Return);
    LevelCommon* level = CurrentLevel(*harness);
    ASSERT_TRUE(harness->StepUntil([&] { return level->GetStateName() == "LEVELUDPATE"; }, 60));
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
    EXPECT_EQ(level->GetDeaths(), 0);
}

// The game's road, by keys alone from its start: the intro, the jump choice, the hub on foot to the
// first bed, the loading screen, Level1 played by its route to the portal, the score screen with the
// records, the hub again with the second bed open, and the progress file after the orderly exit. One
// started game: the level's route is the long part of it.
TEST(Level1PlayTest, TheRoadFromTheIntroThroughLevel1ByItsRouteBackToTheHub) {
    WendleTesting::HarnessOptions options;
    options.dt = 0.02f;
    GameHarness harness(options);
    Wendle& game = harness.GetGame();
    std::vector<std::string> titles;
    const auto watch = [&] {
        const std::string title = Title(harness);
        if (titles.empty() || titles.back() != title) titles.push_back(title);
        return false;
    };
    const auto stepUntil = [&](const std::function<bool()>& condition, int frames) {
        return harness.StepUntil([&] { return watch() || condition(); }, frames);
    };
    ASSERT_TRUE(stepUntil([&] { return harness.GetLevelIndex() == 1; }, 600)) << "the jump choice after the intro";
    harness.Step(2);
    harness.Tap(Input::Key_Up);
    harness.Tap(Input::Key_Return);
    EXPECT_EQ(game.jumpKey, 0);
    ASSERT_TRUE(stepUntil([&] { return harness.GetLevelIndex() == 2; }, 100)) << "the hub";
    stepUntil([] { return false; }, 30);
    ASSERT_TRUE(harness.Find<DisplayText>("Day2Bed")->GetPaused()) << "a fresh game: the second room waits";
    {
        RouteDriver toBed(harness, WendleTesting::HubFirstBedRoute());
        ASSERT_TRUE(toBed.Run()) << toBed.GetFailure();
    }
    EXPECT_EQ(game.nextLevel, "Level1");
    EXPECT_EQ(game.hubSpawnPosition, Math::Vector2D(244.0f, -233.0f));
    ASSERT_TRUE(stepUntil([&] { return harness.GetLevelIndex() == 10; }, 30)) << "the loading screen";
    harness.Step();
    EXPECT_EQ(std::string(harness.Find<Ludora::Text>("devTime")->GetText().c_str()), "71:30");
    ASSERT_TRUE(stepUntil([&] { return harness.GetLevelIndex() == 3; }, 30)) << "Level1";
    harness.Step();
    LevelCommon* level = CurrentLevel(harness);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetStateName(), "LEVELSTART");
    EXPECT_EQ(harness.Find<TempPlatform>("TempPlatform2"), nullptr) << "that group waits for its lever";
    harness.Tap(Input::Key_Return);
    ASSERT_TRUE(stepUntil([&] { return level->GetStateName() == "LEVELUDPATE"; }, 60));

    // The route, from the start through every checkpoint to the portal, which ends it on the score screen.
    RouteDriver driver(harness, WendleTesting::Level1Route());
    const bool done = driver.Run([&] { return watch() || level->GetStateName() == "SCORESCREEN"; }, 400);
    if (!done || std::getenv("LUD_ROUTE_TRACE"))
        for (const std::string& line : driver.GetTrace()) std::printf("%s\n", line.c_str());
    ASSERT_TRUE(done) << driver.GetFailure() << "; checkpoint " << level->GetCurrentCheckpoint();
    EXPECT_EQ(level->GetCurrentCheckpoint(), level->GetCheckpointCount() - 1) << "every checkpoint, in order";
    EXPECT_EQ(level->GetDeaths(), 0);
    const int32_t score = level->GetShownScore();
    const float time = level->GetLevelTime();
    std::printf("route: %d frames to the score screen, %d of them sprinting; score %d, time %.2f s\n",
                driver.GetFrames(), driver.GetSprintFrames(), static_cast<int>(score), static_cast<double>(time));
    EXPECT_GT(score, 0) << "stars on the way";
    EXPECT_EQ(game.bestScores[0], score);
    EXPECT_EQ(game.bestTimes[0], time);
    EXPECT_EQ(game.levelsUnlocked, 2);

    stepUntil([] { return false; }, 270);
    harness.Tap(Input::Key_Return);
    ASSERT_TRUE(stepUntil([&] { return game.nextLevel == "InteractiveMenu"; }, 40));
    EXPECT_EQ(game.currentLevel, 0);
    ASSERT_TRUE(stepUntil([&] { return harness.GetLevelIndex() == 2; }, 40)) << "the hub again";
    stepUntil([] { return false; }, 30);
    EXPECT_FALSE(harness.Find<DisplayText>("Day2Bed")->GetPaused()) << "the second room is open";
    {
        // From the first bed, where the hub puts the player back, on to the second and lying down there.
        const WendleTesting::HubLeg& leg = WendleTesting::HubEveryBedRoute()[1];
        ASSERT_EQ(leg.bed, 2);
        RouteDriver toBed(harness, leg.moves);
        ASSERT_TRUE(toBed.Run()) << toBed.GetFailure();
        EXPECT_EQ(game.nextLevel, "Level2");
    }

    harness.Shutdown();
    const std::optional<std::string> file = harness.ReadProgressFile();
    ASSERT_TRUE(file.has_value());
    std::vector<std::string> lines;
    for (size_t start = 0; start < file->size();) {
        const size_t end = file->find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(file->substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 30u);
    char timeText[32];
    std::snprintf(timeText, sizeof timeText, "%g", static_cast<double>(time));
    const std::vector<std::string> head = {"0", "2", std::to_string(score), timeText, "49000", "71.31"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), head);
    for (const std::string& title : titles)
        EXPECT_FALSE(title.starts_with("Error") || title.starts_with("ERROR")) << title;
}

}  // namespace
