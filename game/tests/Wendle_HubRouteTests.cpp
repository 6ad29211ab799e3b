// Routes through the menu hub at the game's 50 frames a second, driven by the player's keys alone: a
// fresh game walks from the spawn to the first bed; with every level unlocked the player climbs to
// every floor and lies down on every bed. A route is data: steps that a small controller turns into
// held keys, frame by frame, reading only where the player is.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "engine/Ludora_Text.h"
#include "game/Wendle_DisplayText.h"
#include "game/Wendle_LineClass.h"
#include "game/levels/logic/Wendle_CheatConsole.h"
#include "game/tests/Wendle_HubTesting.h"

namespace {

using namespace HubTesting;

constexpr float kDt = 0.02f;

enum class Do {
    Wear,   // tap a shoe key
    Walk,   // walk until the player's x is within reach of x
    Jump,   // jump (holding toward x, a second jump `frames` frames later when given) and land
    Bed,    // Return in front of bed `level`: the game is sent to that level
};

struct RouteStep {
    Do what;
    float x = 0.0f;
    int32_t key = 0;    // Wear: the shoe key; Jump: 0, or the frames until the second jump
    int32_t level = 0;  // Bed: the level it starts
    float floor = -1e9f;  // Jump: the height the player must land above
    int32_t steerAfter = 0;  // Jump: frames straight up before steering toward x
};

RouteStep Wear(int32_t key) { return {Do::Wear, 0.0f, key}; }
RouteStep Walk(float x) { return {Do::Walk, x}; }
RouteStep Jump(float x, float aboveY, int32_t steerAfter = 0, int32_t secondJumpAfter = 0) {
    return {Do::Jump, x, secondJumpAfter, 0, aboveY, steerAfter};
}
RouteStep Bed(int32_t level) { return {Do::Bed, 0.0f, 0, level}; }

constexpr int32_t kShoeJetstream = Input::Key_A + ('s' - 'a');

class RouteDriver {
public:
    RouteDriver(HubFixture& hub, int32_t jumpKey) : m_hub(hub), m_jumpKey(jumpKey) {}

    // Plays the steps; a failure names the step and where the player was.
    void Play(const std::vector<RouteStep>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("route step " + std::to_string(i));
            if (!Run(steps[i])) {
                ADD_FAILURE() << "step " << i << " did not finish; the player stands at (" << m_hub.player().GetPositionX()
                              << ", " << m_hub.player().GetPositionY() << ")";
                return;
            }
        }
    }

private:
    GameHarness& harness() { return m_hub.harness; }
    PlayerClass& player() { return m_hub.player(); }
    float X() { return player().GetPositionX(); }
    float Y() { return player().GetPositionY(); }
    float VX() {
        Math::Vector2D v;
        return player().GetVelocity(v) ? v.x : 0.0f;
    }
    int32_t JumpKey() const { return m_jumpKey == 1 ? Input::Key_Space : Input::Key_Up; }

    void Steer(float x, float reach) {
        const bool right = x > X() + reach;
        const bool left = x < X() - reach;
        right ? harness().Press(Input::Key_Right) : harness().Release(Input::Key_Right);
        left ? harness().Press(Input::Key_Left) : harness().Release(Input::Key_Left);
    }
    void Settle() {
        harness().ReleaseAll();
        for (int k = 0; k < 200 && !(player().IsPlayerOnGround() && std::fabs(VX()) < 5.0f); ++k) harness().Step();
        harness().Step(2);
    }

    bool Run(const RouteStep& step) {
        switch (step.what) {
            case Do::Wear:
                harness().Tap(step.key);
                harness().Step(2);
                return true;
            case Do::Walk: {
                for (int k = 0; k < 1500 && std::fabs(step.x - X()) > 12.0f; ++k) {
                    Steer(step.x, 12.0f);
                    harness().Step();
                }
                Settle();
                return std::fabs(step.x - X()) < 40.0f;
            }
            case Do::Jump: {
                harness().Press(JumpKey());
                int frame = 0;
                bool left = false;
                for (; frame < 400; ++frame) {
                    if (frame >= step.steerAfter) {
                        Steer(step.x, 6.0f);
                    } else {
                        harness().Release(Input::Key_Left);
                        harness().Release(Input::Key_Right);
                    }
                    if (frame == 2) harness().Release(JumpKey());
                    if (step.key > 0 && frame == step.key) harness().Press(JumpKey());
                    if (step.key > 0 && frame == step.key + 2) harness().Release(JumpKey());
                    harness().Step();
                    if (!player().IsPlayerOnGround()) left = true;
                    if (left && player().IsPlayerOnGround() && frame > step.key + 2) break;
                }
                Settle();
                return left && Y() > step.floor;
            }
            case Do::Bed: {
                Wendle& game = m_hub.game();
                harness().Press(Input::Key_Return);
                harness().Step();
                harness().Release(Input::Key_Return);
                const bool sent = game.nextLevel == ("Level" + std::to_string(step.level)).c_str() &&
                                  game.currentLevel == step.level;
                EXPECT_TRUE(sent) << "bed " << step.level << ": nextLevel " << game.nextLevel.ToStd();
                return sent;
            }
        }
        return false;
    }

    HubFixture& m_hub;
    int32_t m_jumpKey;
};

// A fresh game: through the start screens into the hub, what the hub's start leaves, the console's
// restart, then on foot from the spawn to the first bed, which sends the game to the first level.
TEST(HubRoute, AFreshGameEntersTheHubAndWalksToTheFirstBed) {
    HarnessOptions options;
    options.dt = kDt;
    HubFixture road(options);
    GameHarness& harness = road.harness;
    ASSERT_TRUE(RoadIntoTheHub(harness, Input::Key_Up));
    ASSERT_NE(road.hub(), nullptr);
    // The start placed the player at the game's hub position, replacing its builder's (-863, -176).
    EXPECT_NEAR(road.player().GetPositionX(), -905.0f, 0.5f);
    EXPECT_NEAR(road.player().GetPositionY(), -233.0f, 0.5f);
    harness.Step(2);  // the objects' own start hooks have run
    EXPECT_EQ(road.State(), "WALK");

    struct Layering {
        const char* name;
        size_t count;
        float z;
    };
    const Layering layering[] = {{"SmallPlatform", 9, -0.1f}, {"LargePlatform", 23, -0.1f},
                                 {"LargePlatform1", 1, -0.1f}, {"BlockWall", 55, -0.3f}};
    for (const Layering& expected : layering) {
        Ludora::GameObjectList found;
        road.hub()->GetGameObjectsByName(expected.name, found);
        EXPECT_EQ(found.size(), expected.count) << expected.name;
        for (const Ludora::GameObjectPtr& object : found) {
            EXPECT_EQ(object->GetZOrder(), expected.z) << expected.name;
            ASSERT_NE(object->GetCollisionObject(), nullptr) << expected.name;
            EXPECT_EQ(object->GetCollisionObject()->GetZCollision(), 1) << expected.name;
            EXPECT_TRUE(object->GetCollisionObject()->GetCanCollid(0)) << expected.name;
        }
    }
    for (int room = 1; room <= 7; ++room) {
        const std::string arrow = "arrow" + std::to_string(room);
        EXPECT_EQ(road.Object<Ludora::Sprite>(arrow.c_str()).GetZOrder(), -0.1f) << arrow;
        EXPECT_EQ(road.Object<Ludora::Sprite>(arrow.c_str()).GetOpacity(), 0.0f) << arrow;
    }
    for (const char* page : {"HowPage", "OptionsPage", "CreditsPage"})
        EXPECT_EQ(road.Object<Ludora::Sprite>(page).GetZOrder(), 0.3f) << page;
    for (const char* option : {"optMute", "optFS", "optControls", "optControlsTxt", "chkboxMute", "chkboxFS",
                               "arrowMute", "arrowFS", "arrowControls"})
        EXPECT_EQ(road.Object<Ludora::Sprite>(option).GetZOrder(), 0.4f) << option;
    EXPECT_EQ(road.Object<Ludora::Sprite>("optControlsTxt").GetCurrentFrameIndex(), 0u) << "the up arrow in force";
    EXPECT_TRUE(road.Object<Ludora::Sprite>("Face").GetVisible());
    EXPECT_EQ(road.Object<LineClass>("HeavyStaminaEmpty").GetPosition(), Math::Point2D(-335.0f, 265.0f));
    EXPECT_FALSE(road.Object<Ludora::Text>("GlobalTime").GetVisible()) << "the hub never shows the clock";
    // A fresh game: the first room is open, the others wait.
    EXPECT_FALSE(road.Object<DisplayText>("Day1Bed").GetPaused());
    EXPECT_TRUE(road.Object<DisplayText>("Day2Bed").GetPaused());
    EXPECT_FALSE(road.Object<DisplayText>("ExitD").GetPaused());
    EXPECT_TRUE(road.NoErrorInTitle()) << harness.GetTitle();

    // The console's restart builds the hub anew, without the loading screen.
    harness.Step(25);
    ASSERT_GE(road.hub()->GetClock(), 0.5f);
    const std::string gameState = road.game().GetGameSM().GetCurrentStateName().ToStd();
    harness.Press(CheatConsole::kConsoleKey);
    harness.Step();
    harness.Release(CheatConsole::kConsoleKey);
    harness.Step();
    for (char c : std::string("restart")) harness.Tap(Input::Key_A + (c - 'a'));
    harness.Tap(Input::Key_Return);
    harness.Step(2);
    ASSERT_NE(road.hub(), nullptr);
    EXPECT_LT(road.hub()->GetClock(), 0.1f) << "a new hub, its clock started again";
    EXPECT_EQ(harness.GetLevelIndex(), kHubIndex);
    EXPECT_EQ(road.game().GetGameSM().GetCurrentStateName().ToStd(), gameState);

    // On foot to the first bed: Return there sends the game to the first level.
    harness.Step(30);
    ASSERT_EQ(road.game().levelsUnlocked, 0);
    RouteDriver driver(road, road.game().jumpKey);
    driver.Play({Walk(354.0f), Bed(1)});
    EXPECT_EQ(road.game().nextLevel, "Level1");
    EXPECT_EQ(road.game().hubSpawnPosition, Math::Vector2D(244.0f, -233.0f));
    EXPECT_TRUE(harness.StepUntil([&] { return harness.GetLevelIndex() == 10; }, 30)) << "through the loading screen";
}

}  // namespace
// Every level unlocked: all five shoes. The rooms stand on four floors, the platform rows at y -280,
// -2, 276 and 555. The first two climbs go up through the gap in the middle of the rows by the small
// platforms at x 709 (y -140 and 145), each 138 to 142 high: the jetstream shoes' jump (about 187)
// clears them, the running shoes' (about 149) only just. The last floor has no gap: the way up is at
// the right end, by the small platform (1376, 496) against the wall, 224 above the third floor, which
// only the winged shoes' second jump reaches; that climb is not routed yet, so the route ends on the
// third floor's right half after the sixth bed.
TEST(HubRoute, EveryLevelUnlockedClimbsToTheThirdFloorAndTheFirstSixBeds) {
    HubFixture hub(HubAlone(kDt, 7));
    hub.harness.Step(30);
    RouteDriver driver(hub, 0);
    Wendle& game = hub.game();
    std::vector<RouteStep> route = {
        // Ground floor: the first two rooms.
        Walk(354.0f), Bed(1), Walk(1004.0f), Bed(2),
        // Up by the lower middle platform to the second floor's left half.
        Wear(kShoeJetstream), Walk(610.0f), Jump(709.0f, -110.0f, 12), Jump(560.0f, 20.0f, 10),
        Walk(354.0f), Bed(3),
        // Up by the upper middle platform to the third floor's left half.
        Walk(600.0f), Jump(709.0f, 170.0f, 12), Jump(560.0f, 300.0f, 10), Walk(354.0f), Bed(5),
        // The halves of a floor meet only below the middle platforms: off the left half onto the upper
        // middle platform, up to the right half; off it onto the same platform, off that down to the
        // second floor's right half; and back up.
        Walk(650.0f), Jump(830.0f, 300.0f, 10), Walk(1004.0f), Bed(6),
        Walk(700.0f), Walk(790.0f), Walk(1004.0f), Bed(4),
        Walk(800.0f), Jump(709.0f, 170.0f, 12), Jump(830.0f, 300.0f, 10), Walk(1300.0f),
    };
    // Each bed sends the game on; the hub is the only level here, so the player stays and walks on.
    for (size_t i = 0; i < route.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        driver.Play({route[i]});
        if (::testing::Test::HasFailure()) break;
        if (route[i].what == Do::Bed) {
            game.nextLevel = "Intro";
            game.currentLevel = 0;
            hub.harness.Step();
        }
    }
    EXPECT_GT(hub.player().GetPositionY(), 276.0f) << "on the third floor, below the way to the top";
}
