// Level1 as the game builds it, at the game's 0.02 s steps: its route with the running shoes, by keys
// alone, from the start card as far as it is worked out; and the game's whole road through the level
// from the intro back to the hub.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/Wendle_Checkpoint.h"
#include "game/Wendle_PlayerClass.h"
#include "game/Wendle_Portal.h"
#include "game/Wendle_TempPlatform.h"
#include "engine/Ludora_Text.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_GameHarness.h"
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

TEST(Level1PlayTest, TheRoutePlaysTheLevelByKeysAlone) {
    std::unique_ptr<GameHarness> harness = StartLevel1();
    harness->Tap(Input::Key_Return);
    ASSERT_TRUE(harness->StepUntil([&] { return CurrentLevel(*harness)->GetStateName() == "LEVELUDPATE"; }, 60));
    RouteDriver driver(*harness, WendleTesting::Level1Route());
    LevelCommon* level = CurrentLevel(*harness);
    const bool done = driver.Run();
    if (!done || std::getenv("LUD_ROUTE_TRACE"))
        for (const std::string& line : driver.GetTrace()) std::printf("%s\n", line.c_str());
    ASSERT_TRUE(done) << driver.GetFailure() << "; checkpoint " << level->GetCurrentCheckpoint();
    // Through the teleport pad, the start area's only way out, and past the first checkpoints to the
    // third one's platform.
    const PlayerClass* player = harness->Find<PlayerClass>("Player");
    EXPECT_GT(player->GetPositionX(), 7649.0f);
    EXPECT_TRUE(player->IsPlayerOnGround());
    EXPECT_EQ(level->GetCurrentCheckpoint(), 2);
    EXPECT_EQ(level->GetStateName(), "LEVELUDPATE");
    EXPECT_EQ(level->GetDeaths(), 0);
    std::printf("route: %d frames, %d of them sprinting\n", driver.GetFrames(), driver.GetSprintFrames());
    EXPECT_FALSE(Title(*harness).starts_with("Error") || Title(*harness).starts_with("ERROR")) << Title(*harness);
}

// The game's road from its start to the first level and back to the hub, with the result in the
// progress file; on the way, the level's start and checkpoints hold the player up. The hub's own bed stands in as the call it makes (the bed sends the game to level 1).
TEST(Level1PlayTest, TheRoadFromTheIntroThroughLevel1BackToTheHub) {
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
    harness.Step(2);
    game.hubSpawnPosition = Math::Vector2D(244.0f, -233.0f);
    game.SetNextLevel(1);
    ASSERT_TRUE(stepUntil([&] { return harness.GetLevelIndex() == 10; }, 10)) << "the loading screen";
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

    // The level as built holds the player up: at its start and at every checkpoint it comes to rest on
    // ground, alive, where it was put.
    PlayerClass* player = harness.Find<PlayerClass>("Player");
    ASSERT_NE(player, nullptr);
    std::vector<Math::Point2D> places = {player->GetPosition()};
    Ludora::GameObjectList flags;
    harness.GetLevel()->GetGameObjectsByName("Checkpoint", flags);
    ASSERT_EQ(flags.size(), 6u);
    for (const auto& flag : flags) places.push_back(flag->GetPosition());
    for (const Math::Point2D& place : places) {
        SCOPED_TRACE(testing::Message() << "placed at (" << place.x << ", " << place.y << ")");
        player->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        player->SetOldPosition(place);
        player->SetPosition(place);
        stepUntil([] { return false; }, 100);
        const float y = player->GetPositionY();
        stepUntil([] { return false; }, 20);
        EXPECT_TRUE(player->IsPlayerOnGround());
        EXPECT_FALSE(player->IsRespawnPending());
        EXPECT_NEAR(player->GetPositionY(), y, 0.5f) << "at rest";
        EXPECT_NEAR(player->GetPositionX(), place.x, 40.0f) << "where it was put";
    }
    EXPECT_EQ(level->GetDeaths(), 0);

    // On the portal, as the road's check does it.
    const Math::Point2D portal = harness.Find<Portal>("Portal")->GetPosition();
    player->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    player->SetOldPosition(portal);
    player->SetPosition(portal);
    ASSERT_TRUE(stepUntil([&] { return level->GetStateName() == "SCORESCREEN"; }, 400));
    const int32_t score = level->GetShownScore();
    const float time = level->GetLevelTime();
    EXPECT_EQ(game.bestScores[0], score);
    EXPECT_EQ(game.bestTimes[0], time);
    EXPECT_EQ(game.levelsUnlocked, 2);
    stepUntil([] { return false; }, 270);
    harness.Tap(Input::Key_Return);
    ASSERT_TRUE(stepUntil([&] { return game.nextLevel == "InteractiveMenu"; }, 40));
    EXPECT_EQ(game.currentLevel, 0);
    ASSERT_TRUE(stepUntil([&] { return harness.GetLevelIndex() == 2; }, 40)) << "the hub again";
    harness.Step(2);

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
