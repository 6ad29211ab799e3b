// The whole game in one run, by keys alone, from a fresh progress file: the intro, the jump choice, the
// hub, and each level entered from its bed and finished by its route, back in the hub after each. At
// the end every bed answers and the progress file the orderly exit writes holds all seven records.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/Wendle_DisplayText.h"
#include "game/Wendle_ProgressFile.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_GameHarness.h"
#include "game/testing/Wendle_HubRoute.h"
#include "game/testing/Wendle_Level1Route.h"
#include "game/testing/Wendle_Level2Route.h"
#include "game/testing/Wendle_Level3Route.h"
#include "game/testing/Wendle_Level4Route.h"
#include "game/testing/Wendle_Level5Route.h"
#include "game/testing/Wendle_Level6Route.h"
#include "game/testing/Wendle_Level7Route.h"
#include "game/testing/Wendle_Route.h"

namespace {

using WendleTesting::GameHarness;
using WendleTesting::RouteDriver;
using WendleTesting::RouteMove;

// Each level's route, in the levels' order: the run plays as many levels as there are routes.
using RouteOf = std::span<const RouteMove> (*)();
constexpr RouteOf kLevelRoutes[] = {
    WendleTesting::Level1Route, WendleTesting::Level2Route, WendleTesting::Level3Route, WendleTesting::Level4Route,
    WendleTesting::Level5Route, WendleTesting::Level6Route, WendleTesting::Level7Route,
};

LevelCommon* CurrentLevel(const GameHarness& harness) { return dynamic_cast<LevelCommon*>(harness.GetLevel()); }

class WholeGame {
public:
    WholeGame() : m_harness(Options()) {}

    GameHarness& Harness() { return m_harness; }
    int32_t Frames() const { return m_frames; }
    const std::vector<std::string>& Titles() const { return m_titles; }

    // Steps until the condition holds (false after `frames`), noting each title the game shows.
    bool StepUntil(const std::function<bool()>& condition, int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) {
            Watch();
            if (condition()) return true;
            m_harness.Step();
            ++m_frames;
        }
        Watch();
        return condition();
    }
    void Step(int32_t frames) { StepUntil([] { return false; }, frames); }

    // A route's moves, counted into the run's frames; the failure in `failure`.
    bool Play(std::span<const RouteMove> moves, const std::function<bool()>& done, std::string& failure) {
        RouteDriver driver(m_harness, moves);
        const bool ok = done ? driver.Run([&] { return Watch(), done(); }, 600) : driver.Run();
        m_frames += driver.GetFrames();
        if (!ok) failure = driver.GetFailure();
        if (!ok || std::getenv("LUD_ROUTE_TRACE"))
            for (const std::string& line : driver.GetTrace()) std::printf("%s\n", line.c_str());
        return ok;
    }

private:
    static WendleTesting::HarnessOptions Options() {
        WendleTesting::HarnessOptions options;
        options.dt = 0.02f;
        return options;
    }
    void Watch() {
        std::string title = m_harness.GetTitle().c_str();
        if (m_titles.empty() || m_titles.back() != title) m_titles.push_back(std::move(title));
    }

    GameHarness m_harness;
    int32_t m_frames = 0;
    std::vector<std::string> m_titles;
};

TEST(WholeGameTest, EveryLevelFromItsBedByItsRouteAndBackToTheHub) {
    const auto started = std::chrono::steady_clock::now();
    WholeGame run;
    GameHarness& harness = run.Harness();
    Wendle& game = harness.GetGame();
    ASSERT_EQ(game.levelsUnlocked, 0) << "a fresh progress file";
    ASSERT_TRUE(run.StepUntil([&] { return harness.GetLevelIndex() == 1; }, 600)) << "the jump choice after the intro";
    run.Step(2);
    harness.Tap(Input::Key_Up);
    harness.Tap(Input::Key_Return);
    ASSERT_TRUE(run.StepUntil([&] { return harness.GetLevelIndex() == 2; }, 100)) << "the hub";
    run.Step(30);

    const std::span<const WendleTesting::HubLeg> beds = WendleTesting::HubBedsInOrderRoute();
    for (size_t i = 0; i < std::size(kLevelRoutes); ++i) {
        const int32_t number = static_cast<int32_t>(i) + 1;
        SCOPED_TRACE(testing::Message() << "Level" << number);
        std::string failure;
        ASSERT_EQ(beds[i].bed, number);
        ASSERT_TRUE(run.Play(beds[i].moves, {}, failure)) << "to the bed: " << failure;
        ASSERT_EQ(game.nextLevel, ("Level" + std::to_string(number)).c_str());

        const uint32_t index = LevelValues::ForLevelNumber(number).factoryIndex;
        ASSERT_TRUE(run.StepUntil([&] { return harness.GetLevelIndex() == 10; }, 30)) << "the loading screen";
        ASSERT_TRUE(run.StepUntil([&] { return harness.GetLevelIndex() == index && CurrentLevel(harness); }, 60));
        run.Step(1);
        LevelCommon* level = CurrentLevel(harness);
        ASSERT_EQ(level->GetStateName(), "LEVELSTART");
        harness.Tap(Input::Key_Return);
        ASSERT_TRUE(run.StepUntil([&] { return level->GetStateName() == "LEVELUDPATE"; }, 60));

        ASSERT_TRUE(run.Play(kLevelRoutes[i](), [&] { return level->GetStateName() == "SCORESCREEN"; }, failure))
            << failure << "; checkpoint " << level->GetCurrentCheckpoint();
        EXPECT_EQ(level->GetCurrentCheckpoint(), level->GetCheckpointCount() - 1) << "every checkpoint";
        EXPECT_EQ(game.bestScores[i], level->GetShownScore());
        EXPECT_EQ(game.bestTimes[i], level->GetLevelTime());
        EXPECT_EQ(game.levelsUnlocked, std::min(number + 1, 7));

        run.Step(270);
        harness.Tap(Input::Key_Return);
        ASSERT_TRUE(run.StepUntil([&] { return harness.GetLevelIndex() == 2; }, 80)) << "the hub again";
        run.Step(30);
    }
    // Every bed up to the next level's answers (all seven once the last level is done), the rest wait.
    const int32_t finished = static_cast<int32_t>(std::size(kLevelRoutes));
    const int32_t unlocked = std::min(finished + 1, 7);
    for (int32_t bed = 1; bed <= 7; ++bed) {
        const std::string name = "Day" + std::to_string(bed) + "Bed";
        const DisplayText* text = harness.Find<DisplayText>(name.c_str());
        ASSERT_NE(text, nullptr) << name;
        EXPECT_EQ(text->GetPaused(), bed > unlocked) << name;
    }

    harness.Shutdown();
    const std::optional<std::string> file = harness.ReadProgressFile();
    ASSERT_TRUE(file.has_value());
    Progress progress;
    const ProgressReading reading = ParseProgress(*file, progress);
    EXPECT_EQ(reading.taken, 30);
    EXPECT_TRUE(reading.Whole());
    EXPECT_EQ(progress.levelsUnlocked, unlocked);
    for (int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << "Level" << i + 1);
        EXPECT_EQ(progress.bestScores[i], game.bestScores[i]);
        EXPECT_NEAR(progress.bestTimes[i], game.bestTimes[i], 0.01f);
        EXPECT_EQ(progress.bestScores[i] > 0, i < finished) << "a record for each level played";
        EXPECT_EQ(progress.bestTimes[i] > 0.0f, i < finished);
    }
    for (const std::string& title : run.Titles())
        EXPECT_FALSE(title.starts_with("Error") || title.starts_with("ERROR")) << title;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("whole game: %d frames (%.1f s of game time), %.1f s of wall time\n", run.Frames(),
                run.Frames() * 0.02, seconds);
}

}  // namespace
