// The world-object base in a small level: a box of the crate's outline (top user id 12, the other
// faces 3) with an object named "Player" and another object pressed against it; the shared procedures
// the objects use (layer sounds, bursts, the reports) and the table of classes a level's data names.
#include <gtest/gtest.h>

#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Sound.h"
#include "game/Wendle_FindObject.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/base/Wendle_ObjectClass.h"
#include "game/testing/Wendle_GameHarness.h"

namespace {

using WendleTesting::GameHarness;
using WendleTesting::HarnessOptions;

constexpr int32_t kCrate = 40;  // top 12, sides and bottom 3; top at y +14, east face at x +16
constexpr int32_t kSmallSquare = 44;  // every face 3, at +-7

const ObjectRow kRows[] = {
    {.builder = "CreateTest_Box", .form = BuilderForm::A, .className = "ObjectClass", .typeId = kCrate,
     .name = "Box", .x = 0.0f, .y = 0.0f, .collisionType = 1},
    // Resting on the box's top.
    {.builder = "CreateTest_Player", .form = BuilderForm::A, .typeId = kSmallSquare, .name = "Player", .x = 0.0f,
     .y = 21.0f, .collisionType = 1, .updateOnIdle = true, .mass = 1.0f},
    // Resting against the box's east face.
    {.builder = "CreateTest_Other", .form = BuilderForm::A, .typeId = kSmallSquare, .name = "Other", .x = 23.0f,
     .y = 0.0f, .collisionType = 1, .updateOnIdle = true, .mass = 1.0f},
};
const LayerContent kLayer{"Wendle_ObjectClassTest_1", kRows};
const CollisionArea kArea{{-400.0f, -300.0f}, 800, 600, 100};
const LevelPlan kLevels[] = {{.name = "ObjectTest",
                              .levelClass = "Ludora::Level",
                              .hudLayerName = "ObjectTest_HUD",
                              .hud = {0.0f, kArea},
                              .layer1 = {0.2f, kArea},
                              .layer2 = {869.117f, kArea},
                              .cameraClass = "Ludora::Camera",
                              .fieldOfView = 45.0f,
                              .levelClearColour = {1.0f, 1.0f, 1.0f, 1.0f},
                              .viewportClearColour = {0.0f, 0.0f, 0.0f, 1.0f},
                              .spriteSequence = SpriteSequence::Levels,
                              .content = {nullptr, &kLayer, nullptr}}};

class ObjectClassTest : public ::testing::Test {
protected:
    ObjectClassTest() : harness(Options()) { harness.Step(2); }

    static HarnessOptions Options() {
        HarnessOptions options;
        options.dt = 0.02f;
        options.levels = kLevels;
        return options;
    }

    ObjectClass& Box() { return *FindObject<ObjectClass>("Box"); }

    GameHarness harness;
};

TEST_F(ObjectClassTest, TouchingPlayerAsksForThePlayerAndTheOwnSegmentSeparately) {
    ASSERT_NE(FindObject<ObjectClass>("Box"), nullptr);
    struct Case {
        const char* what;
        bool playerOnTop;
        bool otherAtSide;
        int32_t segmentId;
        int32_t expected;
    };
    const Case cases[] = {
        {"the player on the top", true, false, 12, 13},
        {"the top is not a side", true, false, 3, 0},
        {"no segment has id -1", true, false, -1, 0},
        // The player touches the top while another object touches a side of id 3.
        {"another object at a side", true, true, 3, 4},
        {"another object alone", false, true, 3, 0},
        {"nothing touches", false, false, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resting against the box (both are tested while idle), or away from it.
        FindObject<Ludora::GameObject>("Player")->SetPosition(0.0f, c.playerOnTop ? 21.0f : 200.0f);
        FindObject<Ludora::GameObject>("Other")->SetPosition(c.otherAtSide ? 23.0f : 200.0f, 0.0f);
        harness.Step(2);
        EXPECT_EQ(Box().IsTouchingPlayer(c.segmentId), c.expected);
    }
}

TEST_F(ObjectClassTest, StartPositionPauseAndCopies) {
    ObjectClass& box = Box();
    EXPECT_EQ(box.GetStartPosition().x, 0.0f);
    box.SetPosition(50.0f, 60.0f);
    box.Pause();
    EXPECT_TRUE(box.GetPaused());
    // A copy is only the sprite: no start position and no pause until its own start.
    const Core::SmartPointer<ObjectClass> copy(box.Clone());
    EXPECT_STREQ(copy->GetClassName(), "ObjectClass");
    EXPECT_EQ(copy->GetStartPosition().x, 0.0f);
    EXPECT_EQ(copy->GetStartPosition().y, 0.0f);
    EXPECT_FALSE(copy->GetPaused());
    EXPECT_EQ(copy->GetSound(), nullptr);
    box.GetLayer()->AddGameObject(copy.Get());
    harness.Step();
    EXPECT_EQ(copy->GetStartPosition().x, 50.0f);
    EXPECT_EQ(copy->GetStartPosition().y, 60.0f);
    box.Resume();
    EXPECT_FALSE(box.GetPaused());
}

// A sound of the layer's: on the game's sound folder, named, at the origin, stopped, with its volume
// and pitch and no lifetime limit; none without a layer.
TEST_F(ObjectClassTest, ALayerSoundIsMadeAsAskedAndHeldByItsLayer) {
    Ludora::Layer* layer = Box().GetLayer();
    Ludora::Sound* sound = AddLayerSound(layer, "Spikes.ogg", "Stab", 0.6f, 0.8f);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetName(), "Stab");
    EXPECT_EQ(sound->GetFileName(), harness.GetGame().GetDirectory() + "\\Resources\\Sounds\\Spikes.ogg");
    EXPECT_EQ(sound->GetVolume(), 0.6f);
    EXPECT_EQ(sound->GetPitch(), 0.8f);
    EXPECT_EQ(sound->GetPosition(), Math::Point2D(0.0f, 0.0f));
    EXPECT_EQ(sound->GetLifeTime(), 0.0f);
    EXPECT_EQ(sound->GetLayer(), layer);
    EXPECT_EQ(AddLayerSound(nullptr, "Spikes.ogg", "Stab", 1.0f, 1.0f), nullptr);
}

// The member's report of a missing level names level 7 while the game is in it, level 1 otherwise.
struct MissingLevelReport : ObjectClass {
    using ObjectClass::ReportMissingLevel;
};

TEST_F(ObjectClassTest, AMissingLevelIsReportedForTheLevelPlayed) {
    const struct {
        int32_t level;
        const char* title;
    } cases[] = {{7, "in level 7"}, {1, "in level 1"}, {6, "in level 1"}, {0, "in level 1"}};
    for (const auto& c : cases) {
        harness.GetGame().currentLevel = c.level;
        MissingLevelReport::ReportMissingLevel("in level 1", "in level 7");
        EXPECT_EQ(harness.GetTitle(), c.title) << "level " << c.level;
    }
}

// A burst is a fresh copy of the template, moved and made to emit once and go; the template stays as it
// is, and without a layer no copy is made.
TEST_F(ObjectClassTest, ABurstIsAOneShotCopyInItsLayer) {
    const Core::SmartPointer<Ludora::ParticleSystem> effect(LUD_NEW Ludora::ParticleSystem());
    effect->SetPosition(5.0f, 6.0f);
    effect->SetRecycleParticles(true);
    Ludora::Layer* layer = Box().GetLayer();
    Ludora::ParticleSystem* burst = LaunchBurst(*effect, Math::Point2D(40.0f, 50.0f), layer);
    ASSERT_NE(burst, nullptr);
    EXPECT_NE(burst, effect.Get());
    EXPECT_EQ(burst->GetPosition(), Math::Point2D(40.0f, 50.0f));
    EXPECT_FALSE(burst->GetRecycleParticles());
    EXPECT_TRUE(burst->GetDestroyIfNotRecycling());
    EXPECT_EQ(burst->GetLayer(), layer);
    EXPECT_EQ(effect->GetPosition(), Math::Point2D(5.0f, 6.0f)) << "the template stays";
    EXPECT_TRUE(effect->GetRecycleParticles());
    EXPECT_EQ(LaunchBurst(*effect, Math::Point2D(40.0f, 50.0f), nullptr), nullptr);
}

// ---- The classes a level's data can name

Ludora::Sprite* MakeFirst(const BuilderClasses::Animations&, const AllocationTag&) { return nullptr; }
Ludora::Sprite* MakeSecond(const BuilderClasses::Animations&, const AllocationTag&) { return nullptr; }

TEST(BuilderClassesTest, ANameKeepsItsFirstMakerAndEachKindItsOwnNames) {
    const BuilderClasses::Registration first("BuilderClassesTest_Twice", &MakeFirst);
    const BuilderClasses::Registration second("BuilderClassesTest_Twice", &MakeSecond);
    EXPECT_EQ(BuilderClasses::FindSprite("BuilderClassesTest_Twice"), &MakeFirst);
    EXPECT_EQ(BuilderClasses::FindText("BuilderClassesTest_Twice"), nullptr) << "a sprite's name is no text's";
    EXPECT_EQ(BuilderClasses::FindSprite(nullptr), nullptr);
    EXPECT_NE(BuilderClasses::FindSprite("ObjectClass"), nullptr);
    try {
        BuilderClasses::RequireCamera("ObjectClass", "a test row");
        ADD_FAILURE() << "no camera class of that name";
    } catch (const BuilderClasses::UnknownClass& error) {
        EXPECT_STREQ(error.what(), "a test row: no camera class \"ObjectClass\" is registered for the level builders");
    }
}

}  // namespace
