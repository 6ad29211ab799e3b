// The world-object base in a small level: a box of the crate's outline (top user id 12, the other
// faces 3) with an object named "Player" and another object pressed against it.
#include <gtest/gtest.h>

#include "game/Wendle_FindObject.h"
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

}  // namespace
