// FindObject<T>: placed objects by name and class across the current level's layers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "game/testing/Wendle_GameHarness.h"

namespace {

using WendleTesting::GameHarness;
using WendleTesting::HarnessOptions;

// Checks object lookup against one small level in which names repeat, both across two layers with
// different classes and within one layer. The fixture turns the row tables into a level plan and
// hands it to the harness. The level exists only once the harness has stepped, so a test has to
// step before it fetches layers or expects a match.
constexpr ObjectRow kHudRows[] = {
    {.builder = "PlayerText", .form = BuilderForm::D, .className = "Ludora::Text", .name = "Player",
     .text = "hud", .font = "DefaultFont"},
    {.builder = "Only", .form = BuilderForm::D, .className = "Ludora::Text", .name = "OnlyText", .font = "DefaultFont"},
};
// The two Twin rows differ in builder and x alone, so a test can tell by x which one a lookup
// returned. Their order matters: the row with x 1 has to come before the row with x 2.
constexpr ObjectRow kPlayfieldRows[] = {
    {.builder = "PlayerSprite", .form = BuilderForm::C, .typeId = 42, .name = "Player"},
    {.builder = "Twin1", .form = BuilderForm::C, .typeId = 42, .name = "Twin", .x = 1.0f},
    {.builder = "Twin2", .form = BuilderForm::C, .typeId = 42, .name = "Twin", .x = 2.0f},
    {.builder = "Doomed", .form = BuilderForm::C, .typeId = 42, .name = "Doomed"},
};
constexpr LayerContent kHud{"find-tests", kHudRows};
constexpr LayerContent kPlayfield{"find-tests", kPlayfieldRows};

struct FindObjectFixture : ::testing::Test {
    FindObjectFixture() : levels(Levels()), harness(Options(levels)) {}
    static std::vector<LevelPlan> Levels() {
        LevelPlan plan = GameLevels()[0];
        plan.name = "finds";
        plan.levelClass = "Ludora::Level";
        // The position here is the layer index the tests use: 0 for the texts, 1 for the sprites.
        // Layer 2 gets no rows, and a test adds its own object there.
        plan.content = {&kHud, &kPlayfield, nullptr};
        return {plan};
    }
    static HarnessOptions Options(const std::vector<LevelPlan>& levels) {
        HarnessOptions options;
        options.levels = levels;
        return options;
    }
    // Must stay declared before harness: members are initialised in declaration order, and the
    // harness options are built from this list.
    std::vector<LevelPlan> levels;
    GameHarness harness;
};

TEST_F(FindObjectFixture, WithoutALevelNothingIsFound) {
    EXPECT_EQ(FindObject<Ludora::GameObject>("Player"), nullptr);
    harness.Step();
    EXPECT_NE(FindObject<Ludora::GameObject>("Player"), nullptr);
}

TEST_F(FindObjectFixture, ByNameAndClassLayerByLayer) {
    harness.Step();
    Ludora::Layer* hud = harness.GetLevel()->GetLayer(0);
    Ludora::Layer* playfield = harness.GetLevel()->GetLayer(1);
    auto* text = FindObject<Ludora::Text>("Player");
    auto* sprite = FindObject<Ludora::Sprite>("Player");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(text->GetLayer(), hud);
    EXPECT_EQ(sprite->GetLayer(), playfield);
    // Both objects called Player are GameObjects, so the class no longer decides between them and
    // layer order does: layer 0 gives the text before layer 1 is reached.
    EXPECT_EQ(FindObject<Ludora::GameObject>("Player"), text) << "the heads-up-display layer is searched first";
    EXPECT_EQ(FindObject<Ludora::Sprite>("OnlyText"), nullptr) << "a name with no object of the class";
    EXPECT_EQ(FindObject<Ludora::Sprite>("player"), nullptr) << "names differing in case differ";
    EXPECT_EQ(FindObject<Ludora::Sprite>("Nobody"), nullptr);
    auto* twin = FindObject<Ludora::Sprite>("Twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetPositionX(), 1.0f) << "of two objects of one name, the one added first";
}

TEST_F(FindObjectFixture, PendingRemovalsAreGoneAndNewcomersAreFoundAtOnce) {
    harness.Step(2);
    Ludora::GameObject* doomed = FindObject<Ludora::GameObject>("Doomed");
    ASSERT_NE(doomed, nullptr);
    doomed->Destroy();
    // No step runs after Destroy, so the lookup itself has to pass over an object that is marked
    // for removal.
    EXPECT_EQ(FindObject<Ludora::GameObject>("Doomed"), nullptr) << "before the layer removes it";

    Core::SmartPointer<Ludora::GameObject> newcomer(LUD_NEW Ludora::GameObject());
    newcomer->SetName("Newcomer");
    harness.GetLevel()->GetLayer(2)->AddGameObject(newcomer.Get());
    EXPECT_EQ(FindObject<Ludora::GameObject>("Newcomer"), newcomer.Get()) << "before its start hook has run";

    // Renamed objects are found under their new name only.
    FindObject<Ludora::Sprite>("Twin")->SetName("Single");
    // With the first twin renamed, the same search moves on to the second, at x 2. The renamed one
    // keeps its x of 1, which shows that Single is the former first twin.
    EXPECT_EQ(FindObject<Ludora::Sprite>("Twin")->GetPositionX(), 2.0f);
    EXPECT_EQ(FindObject<Ludora::Sprite>("Single")->GetPositionX(), 1.0f);
}

}  // namespace
