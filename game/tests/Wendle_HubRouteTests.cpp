// Routes through the menu hub at the game's 50 frames a second, driven by the player's keys alone (the
// routes themselves are in game/testing/Wendle_HubRoute.cpp): a fresh game walks from the spawn to the
// first bed; with every level unlocked the player climbs the floors and lies down on the beds.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "collision/Collision_DynamicObject.h"
#include "engine/Ludora_Text.h"
#include "game/world/Wendle_DisplayText.h"
#include "game/player/Wendle_LineClass.h"
#include "game/levels/logic/Wendle_CheatConsole.h"
#include "game/testing/Wendle_HubRoute.h"
#include "game/tests/Wendle_HubTesting.h"

namespace {

using namespace HubTesting;
using WendleTesting::HubLeg;
using WendleTesting::RouteDriver;

constexpr float kDt = 0.02f;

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
    RouteDriver driver(harness, WendleTesting::HubFirstBedRoute());
    ASSERT_TRUE(driver.Run()) << driver.GetFailure();
    EXPECT_EQ(road.game().nextLevel, "Level1");
    EXPECT_EQ(road.game().currentLevel, 1);
    EXPECT_EQ(road.game().hubSpawnPosition, Math::Vector2D(244.0f, -233.0f));
    EXPECT_TRUE(harness.StepUntil([&] { return harness.GetLevelIndex() == 10; }, 30)) << "through the loading screen";
}
// Every level unlocked: all five shoes. Each bed sends the game on; the hub is the only level here, so
// the test sends it back and the player walks on to the next. The route ends on the top floor, in
// front of the seventh bed.
TEST(HubRoute, EveryLevelUnlockedClimbsToEveryFloorAndLiesDownOnEveryBed) {
    HubFixture hub(HubAlone(kDt, 7));
    hub.harness.Step(30);
    Wendle& game = hub.game();
    std::set<int32_t> beds;
    for (const HubLeg& leg : WendleTesting::HubEveryBedRoute()) {
        SCOPED_TRACE("the leg to bed " + std::to_string(leg.bed));
        RouteDriver driver(hub.harness, leg.moves);
        ASSERT_TRUE(driver.Run()) << driver.GetFailure();
        EXPECT_EQ(game.nextLevel, ("Level" + std::to_string(leg.bed)).c_str());
        EXPECT_EQ(game.currentLevel, leg.bed);
        beds.insert(leg.bed);
        game.nextLevel = "Intro";
        game.currentLevel = 0;
        hub.harness.Step();
    }
    EXPECT_EQ(beds, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_GT(hub.player().GetPositionY(), 555.0f) << "on the top floor";
}

// The beds in the levels' order, as the whole game meets them: after each level the hub is built anew
// with a new player, in its first shoes, at the spawn beside the bed it left from.
TEST(HubRoute, TheBedsInTheLevelsOrderEachFromTheSpawnBesideTheBedBefore) {
    HubFixture hub(HubAlone(kDt, 7));
    hub.harness.Step(30);
    Wendle& game = hub.game();
    for (const HubLeg& leg : WendleTesting::HubBedsInOrderRoute()) {
        SCOPED_TRACE("the leg to bed " + std::to_string(leg.bed));
        RouteDriver driver(hub.harness, leg.moves);
        ASSERT_TRUE(driver.Run()) << driver.GetFailure();
        EXPECT_EQ(game.nextLevel, ("Level" + std::to_string(leg.bed)).c_str());
        const Math::Vector2D spawn = game.hubSpawnPosition;
        game.nextLevel = "Intro";
        game.currentLevel = 0;
        hub.Rebuild();
        EXPECT_EQ(hub.player().GetPositionX(), spawn.x) << "beside the bed";
        EXPECT_NEAR(hub.player().GetPositionY(), spawn.y, 2.0f) << "beside the bed, falling the first frames";
        hub.harness.Step(30);
    }
}

}  // namespace
