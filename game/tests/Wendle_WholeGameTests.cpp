// The whole game in one run, by keys alone, from a fresh progress file, as the screen tour plays it:
// the intro, the jump choice, the hub with its pages, and each level entered from its bed, paused with
// its pages looked at, finished by its route, back in the hub after each. Every pictured frame (each
// frame of walking in the hub among them) is held against what a player must never see; at the end
// every bed answers and the progress file the orderly exit writes holds all seven records.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "game/world/Wendle_DisplayText.h"
#include "game/Wendle_ProgressFile.h"
#include "game/testing/Wendle_ScreenChecks.h"
#include "game/testing/Wendle_ScreenTour.h"

namespace {

using WendleTesting::ScreenTour;
namespace Checks = WendleTesting::ScreenChecks;

// What every pictured screen must hold: the checks of its kind of screen.
void CheckShot(ScreenTour& tour, const ScreenTour::Shot& shot) {
    ASSERT_NE(shot.picture, nullptr) << shot.name;
    const Ludora::Level* level = tour.Harness().GetLevel();
    ASSERT_NE(level, nullptr) << shot.name;
    for (const std::string& fault : Checks::ScreenFaults(*level, tour.Harness().GetLevelIndex(), shot))
        ADD_FAILURE() << shot.name << ": " << fault;
}

TEST(WholeGameTest, EveryScreenByTheRoutesFromTheIntroThroughEveryLevelAndBackToTheHub) {
    const auto started = std::chrono::steady_clock::now();
    ScreenTour* running = nullptr;
    // Every frame of walking in the hub is pictured: the hub's ground and captions are held on each.
    ScreenTour tour({.hubWalkInterval = 1,
                     .onShot = [&running](const ScreenTour::Shot& shot) { CheckShot(*running, shot); }});
    running = &tour;
    WendleTesting::GameHarness& harness = tour.Harness();
    Wendle& game = harness.GetGame();
    ASSERT_EQ(game.levelsUnlocked, 0) << "a fresh progress file";
    ASSERT_TRUE(tour.IntoTheHub()) << tour.GetFailure();
    ASSERT_TRUE(tour.HubPages()) << tour.GetFailure();

    for (int32_t number = 1; number <= Wendle::kLevelCount; ++number) {
        SCOPED_TRACE(testing::Message() << "Level" << number);
        ASSERT_TRUE(tour.PlayLevel(number)) << tour.GetFailure();
        const ScreenTour::LevelResult& result = tour.GetLastLevel();
        const auto i = static_cast<size_t>(number - 1);
        EXPECT_EQ(result.checkpoint, result.checkpointCount - 1) << "every checkpoint";
        EXPECT_EQ(game.bestScores[i], result.shownScore);
        EXPECT_EQ(game.bestTimes[i], result.levelTime);
        EXPECT_EQ(game.levelsUnlocked, std::min(number + 1, 7));
    }
    // Every bed answers once the last level is done.
    for (int32_t bed = 1; bed <= 7; ++bed) {
        const std::string name = "Day" + std::to_string(bed) + "Bed";
        const DisplayText* text = harness.Find<DisplayText>(name.c_str());
        ASSERT_NE(text, nullptr) << name;
        EXPECT_FALSE(text->GetPaused()) << name;
    }

    harness.Shutdown();
    const std::optional<std::string> file = harness.ReadProgressFile();
    ASSERT_TRUE(file.has_value());
    Progress progress;
    const ProgressReading reading = ParseProgress(*file, progress);
    EXPECT_EQ(reading.taken, 30);
    EXPECT_TRUE(reading.Whole());
    EXPECT_EQ(progress.levelsUnlocked, 7);
    for (int32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << "Level" << i + 1);
        EXPECT_EQ(progress.bestScores[i], game.bestScores[i]);
        EXPECT_NEAR(progress.bestTimes[i], game.bestTimes[i], 0.01f);
        EXPECT_GT(progress.bestScores[i], 0) << "a record for each level played";
        EXPECT_GT(progress.bestTimes[i], 0.0f);
    }
    for (const std::string& fault : tour.GetFrameFaults()) ADD_FAILURE() << fault;
    for (const std::string& gap : tour.GetBackdropGaps())
        ADD_FAILURE() << "the view reaches past the backdrop: " << gap;
    for (const std::string& title : tour.GetTitles())
        EXPECT_FALSE(title.starts_with("Error") || title.starts_with("ERROR")) << title;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("whole game: %d frames (%.1f s of game time), %d pictures, %.1f s of wall time\n", tour.GetFrames(),
                tour.GetFrames() * 0.02, tour.GetShotCount(), seconds);
}

}  // namespace
