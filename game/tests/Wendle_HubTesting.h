#pragma once
// What the menu hub's tests share: the hub started alone (the only level of the game, so nothing
// switches away from it) or reached by the game's own road, and small lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/Wendle_PlayerClass.h"
#include "game/Wendle_ProgressFile.h"
#include "game/levels/logic/Wendle_InterMenu.h"
#include "game/testing/Wendle_GameHarness.h"

namespace HubTesting {

using WendleTesting::GameHarness;
using WendleTesting::HarnessOptions;

constexpr unsigned kHubIndex = 2;

// The hub as the game's only level, with a progress file that unlocks levelsUnlocked levels.
inline HarnessOptions HubAlone(float dt, int32_t levelsUnlocked = 0) {
    static const std::vector<LevelPlan> levels = {GameLevels()[kHubIndex]};
    HarnessOptions options;
    options.dt = dt;
    options.levels = levels;
    Progress progress;
    progress.levelsUnlocked = levelsUnlocked;
    progress.devScores = kDevScores;
    progress.devTimes = kDevTimes;
    options.progressFile = FormatProgress(progress);
    return options;
}

// Through the game's own screens into the hub: past the intro, the jump key chosen by jumpKeyKey.
inline bool RoadIntoTheHub(GameHarness& harness, int32_t jumpKeyKey) {
    harness.Step(3);
    harness.Tap(Input::Key_Return);
    Wendle& game = harness.GetGame();
    if (!harness.StepUntil([&] { return harness.GetLevelIndex() == 1 && !game.IsSwitchRequested(); }, 200)) return false;
    harness.ReleaseAll();
    harness.Step(2);
    harness.Tap(jumpKeyKey);
    harness.Tap(Input::Key_Return);
    return harness.StepUntil([&] { return harness.GetLevelIndex() == kHubIndex && !game.IsSwitchRequested(); }, 200);
}

struct HubFixture {
    explicit HubFixture(const HarnessOptions& options) : harness(options) {}

    Wendle& game() { return harness.GetGame(); }
    InterMenu* hub() { return dynamic_cast<InterMenu*>(harness.GetLevel()); }
    PlayerClass& player() {
        PlayerClass* found = harness.Find<PlayerClass>("Player");
        EXPECT_NE(found, nullptr);
        return *found;
    }
    template <class T>
    T& Object(const char* name) {
        T* found = harness.Find<T>(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    std::string State() {
        InterMenu* level = hub();
        return level ? level->GetMachine()->GetCurrentStateName().ToStd() : std::string();
    }
    // The hub built anew (the game's restart), with its objects started.
    void Rebuild() {
        harness.ReleaseAll();
        game().RestartLevel();
        harness.Step(3);
        ASSERT_NE(hub(), nullptr);
    }
    bool NoErrorInTitle() {
        const std::string title = harness.GetTitle().ToStd();
        return title.rfind("Error", 0) != 0 && title.rfind("ERROR", 0) != 0;
    }

    GameHarness harness;
};

}  // namespace HubTesting
