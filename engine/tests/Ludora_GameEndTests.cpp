// The game's end as a static game meets it at the process's exit, after the memory pool's own
// teardown (a fuzz target's game, whatever it loaded last): ending it leaves nothing behind for the
// leak checker, which checks this child as it exits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <memory>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "core/testing/Core_AfterTeardown.h"
#include "core/testing/Core_StoredForm.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/testing/Ludora_GameHarness.h"

namespace Ludora::Testing {
namespace {

// A game whose layer holds an object with a collision shape, stored and loaded back: the load
// replaces the layers, so the collision layer that ends with the game is the loaded one, with a free
// list that holds nothing yet. The game ends after the teardown; the process then exits.
void EndALoadedGameAfterTheTeardown() {
    auto* factory = LUD_NEW TestLevelFactory();
    factory->AddLevel("one", [](unsigned) {
        Level* level = MakeBasicLevel("one", 1);
        auto* object = LUD_NEW GameObject();
        object->AddCollision(new Collision2D::DynamicObject(), level->GetLayer(0)->GetCollisionId());
        level->GetLayer(0)->AddGameObject(object);
        return level;
    });
    auto harness = std::make_shared<GameHarness>(factory);
    Game& game = harness->GetGame();
    game.SetDrawingEnabled(false);
    harness->Step(2);
    const std::vector<uint8_t> stored = CoreTesting::StoredForm(game);
    if (!game.LoadSavedGame(stored.data(), static_cast<int32_t>(stored.size()))) {
        std::fputs("the game's own form was refused\n", stderr);
        std::_Exit(2);
    }
    harness->Step(2);
    CoreTesting::RunAfterTheTeardown([harness = std::move(harness)]() mutable { harness.reset(); });
    std::exit(0);
}

TEST(GameEndDeathTest, ALoadedGameEndedAfterThePoolsTeardownLeavesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndALoadedGameAfterTheTeardown(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Ludora::Testing
