// The mechanisms of the courses, with the real player in the player sandbox: moving and crumbling
// platforms, gates and their switches, pressure plates, levers, closing spike walls and teleport pads;
// and the stored forms of the world objects that run on machines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "game/world/Wendle_Cloud.h"
#include "game/world/Wendle_DisplayText.h"
#include "game/world/Wendle_Gates.h"
#include "game/world/Wendle_HMP.h"
#include "game/world/Wendle_MovingPlatform.h"
#include "game/world/Wendle_PressSwitch.h"
#include "game/world/Wendle_ProximitySpikesLeft.h"
#include "game/world/Wendle_ProximitySpikesRight.h"
#include "game/world/Wendle_Switch.h"
#include "game/world/Wendle_SwitchGeneric.h"
#include "game/world/Wendle_SwitchPerma.h"
#include "game/world/Wendle_Switches.h"
#include "game/world/Wendle_TeleportPlatform.h"
#include "game/world/Wendle_TempPlatform.h"
#include "game/world/Wendle_TempPlatformGroups.h"
#include "game/world/Wendle_VMP.h"
#include "game/tests/Wendle_StoredMachinesTesting.h"
#include "game/tests/Wendle_WorldObjectTesting.h"

namespace {

using WendleTesting::PlayerSandbox;
using WorldTesting::Get;
using WorldTesting::Put;
using WorldTesting::SoundLog;
using WorldTesting::SweepTo;
using WorldTesting::With;

constexpr float kSixtieth = 1.0f / 60.0f;

ObjectRow Row(const char* className, int32_t typeId, const char* name, float x, float y,
              BuilderForm form = BuilderForm::B, float mass = 0.0f) {
    return {.builder = "CreateMechanismTest_Object", .form = form, .className = className, .typeId = typeId,
            .name = name, .x = x, .y = y, .collisionType = 1, .updateOnIdle = true, .mass = mass};
}

// The sounds of interest, in the order played.
std::vector<std::string> Only(const std::vector<std::string>& played, std::initializer_list<const char*> names) {
    std::vector<std::string> kept;
    for (const std::string& name : played)
        if (std::find(names.begin(), names.end(), name) != names.end()) kept.push_back(name);
    return kept;
}

// ---- Moving platforms

// From 100 by 4 an update along its axis: a step that passes an end is put one step back inside it; a
// step that lands on an end exactly (a travel of 508) stands there and turns on the next.
TEST(MovingPlatformTest, ShuttlesAndTurnsOneStepInside) {
    const struct {
        const char* className;
        int32_t travel;
        float farthest, afterFarthest;  // the largest place and the one after it, the first with step -4
        float nearest, afterNearest;    // on the way home, and the first place after it with step +4
    } cases[] = {{"HMP", 510, 608.0f, 606.0f, 102.0f, 104.0f}, {"HMP", 508, 608.0f, 604.0f, 100.0f, 104.0f},
                 {"VMP", 510, 608.0f, 606.0f, 102.0f, 104.0f}, {"VMP", 508, 608.0f, 604.0f, 100.0f, 104.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.className << " travel " << c.travel);
        const bool vertical = std::string(c.className) == "VMP";
        const ObjectRow rows[] = {Row(c.className, 84, "Shuttle", 100.0f, 100.0f)};
        const int32_t travel = c.travel;
        PlayerSandbox sandbox(With(rows, [travel, vertical] {
            Get<MovingPlatform>("Shuttle").Init(Math::Vector2D(100.0f, 100.0f), vertical ? 0 : travel, vertical ? travel : 0,
                                                vertical ? Math::Vector2D(0.0f, 4.0f) : Math::Vector2D(4.0f, 0.0f), true);
        }));
        auto& platform = Get<MovingPlatform>("Shuttle");
        std::vector<float> xs;
        std::vector<float> steps;
        // Out and home again: 127 updates each way.
        for (int frame = 0; frame < 270; ++frame) {
            sandbox.Step();
            xs.push_back(vertical ? platform.GetPositionY() : platform.GetPositionX());
            steps.push_back(vertical ? platform.step.y : platform.step.x);
            ASSERT_EQ(vertical ? platform.GetPositionX() : platform.GetPositionY(), 100.0f);
        }
        ASSERT_EQ(*std::max_element(xs.begin(), xs.end()), c.farthest) << "the farthest it goes";
        const size_t out = static_cast<size_t>(std::find(xs.begin(), xs.end(), c.farthest) - xs.begin());
        EXPECT_EQ(xs[out - 1], c.farthest - 4.0f);
        EXPECT_EQ(steps[out], 4.0f);
        EXPECT_EQ(xs[out + 1], c.afterFarthest);
        EXPECT_EQ(steps[out + 1], -4.0f);
        ASSERT_EQ(*std::min_element(xs.begin() + static_cast<long>(out), xs.end()), c.nearest)
            << "the nearest it comes home";
        const size_t back =
            static_cast<size_t>(std::find(xs.begin() + static_cast<long>(out), xs.end(), c.nearest) - xs.begin());
        ASSERT_LT(back + 1, xs.size()) << "and on from there";
        EXPECT_EQ(xs[back - 1], c.nearest + 4.0f);
        EXPECT_EQ(steps[back], -4.0f);
        EXPECT_EQ(xs[back + 1], c.afterNearest);
        EXPECT_EQ(steps[back + 1], 4.0f);
    }
}

TEST(MovingPlatformTest, TheFirstMountSetsItGoingAndCarriesThePlayer) {
    const ObjectRow rows[] = {Row("HMP", 84, "HMP1", 100.0f, 200.0f)};
    PlayerSandbox sandbox(With(rows, [] {
        Get<HMP>("HMP1").Init(Math::Vector2D(100.0f, 200.0f), 510, 0, Math::Vector2D(4.0f, 0.0f), false);
    }));
    auto& platform = Get<HMP>("HMP1");
    PlayerClass& player = sandbox.GetPlayer();
    sandbox.Step(5);
    EXPECT_EQ(platform.GetPositionX(), 100.0f) << "resting until mounted";
    // Dropped onto the top (10 above the centre).
    Put(player, 120.0f, 200.0f + 10.0f + 36.0f + 3.0f);
    ASSERT_TRUE(sandbox.StepUntil([&] { return platform.moving; }, 30));
    EXPECT_EQ(player.GetMountSupport(), &platform);
    const float platformX = platform.GetPositionX();
    const float playerX = player.GetPositionX();
    sandbox.Step(20);
    EXPECT_EQ(platform.GetPositionX(), platformX + 80.0f);
    EXPECT_NEAR(player.GetPositionX() - playerX, 80.0f, 1.0f) << "carried along";

    // Off the top: still mounted for 0.2 s after the last touch, then dropped; the platform moves on.
    Put(player, -200.0f, sandbox.GetStandingY());
    sandbox.Step(8);
    EXPECT_EQ(player.GetMountSupport(), &platform);
    sandbox.Step(4);
    EXPECT_EQ(player.GetMountSupport(), nullptr);
    const float x = platform.GetPositionX();
    sandbox.Step();
    EXPECT_NE(platform.GetPositionX(), x);

    // The level's reset puts it back at its start, at rest until it is mounted again.
    platform.Reset(0.02f);
    sandbox.Step(3);
    EXPECT_EQ(platform.GetPositionX(), 100.0f);
    EXPECT_EQ(platform.GetPositionY(), 200.0f);
    EXPECT_FALSE(platform.moving);
}

// Standing across the seam of two platforms that shuttle side by side, the player rides one of them
// and goes with them at their speed, not with each one's step added; stepping over onto either one
// alone, the one it did not ride first, the player rides the one underfoot.
TEST(MovingPlatformTest, APlayerAcrossTwoPlatformsRidesOneAtATime) {
    const ObjectRow rows[] = {Row("HMP", 84, "HMP1", 100.0f, 200.0f), Row("HMP", 84, "HMP2", 260.0f, 200.0f)};
    PlayerSandbox sandbox(With(rows, [] {
        Get<HMP>("HMP1").Init(Math::Vector2D(100.0f, 200.0f), 510, 0, Math::Vector2D(4.0f, 0.0f), false);
        Get<HMP>("HMP2").Init(Math::Vector2D(260.0f, 200.0f), 510, 0, Math::Vector2D(4.0f, 0.0f), false);
    }));
    auto& first = Get<HMP>("HMP1");
    auto& second = Get<HMP>("HMP2");
    PlayerClass& player = sandbox.GetPlayer();
    const float top = 200.0f + 10.0f + 36.0f + 3.0f;
    const auto listed = [&player](const HMP& platform) {
        return std::count(platform.GetMounts().begin(), platform.GetMounts().end(), &player);
    };
    sandbox.Step();
    Put(player, 180.0f, top);
    // Both feel the landing in the same frame: both mount the player and set off together.
    ASSERT_TRUE(sandbox.StepUntil([&] { return first.moving && second.moving; }, 30));
    ASSERT_EQ(first.GetPositionX() + 160.0f, second.GetPositionX());
    EXPECT_EQ(listed(first) + listed(second), 1) << "one support, listed once";
    const float seam = player.GetPositionX() - first.GetPositionX();
    sandbox.Step(10);
    EXPECT_NEAR(player.GetPositionX() - first.GetPositionX(), seam, 1.0f) << "carried at the platforms' speed";

    HMP* ridden = player.GetMountSupport() == &first ? &first : &second;
    HMP* other = ridden == &first ? &second : &first;
    for (HMP* under : {other, ridden}) {
        SCOPED_TRACE(under->GetName().c_str());
        Put(player, under->GetPositionX(), top);
        sandbox.Step(15);
        EXPECT_EQ(player.GetMountSupport(), under);
        EXPECT_EQ(listed(first) + listed(second), 1);
        const float onTop = player.GetPositionX() - under->GetPositionX();
        sandbox.Step(10);
        EXPECT_NEAR(player.GetPositionX() - under->GetPositionX(), onTop, 1.0f) << "carried by the one underfoot";
    }
}

// ---- Crumbling platform

// The time since the first touch as the platform sums it, update by update.
float SummedTime(float dt, int updates) {
    float elapsed = 0.0f;
    for (int i = 0; i < updates; ++i) elapsed += dt;
    return elapsed;
}

// The fall starts on the first update whose summed time is strictly past the delay: a delay equal to
// the sum of 25 steps of 0.02 s waits one update more than 0.5 s does (that sum lies just above 0.5).
TEST(TempPlatformTest, FallsOnTheFirstUpdatePastTheDelayAndGoesAt100Below) {
    const struct {
        float dt, delay;
        int fallingUpdate;
    } cases[] = {{kSixtieth, 0.5f, 30}, {0.02f, 0.5f, 25}, {0.02f, SummedTime(0.02f, 25), 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " at " << c.dt << " s");
        const ObjectRow rows[] = {Row("TempPlatform", 43, "TempPlatform1", 300.0f, 200.0f, BuilderForm::A, 1.0f)};
        const float delay = c.delay;
        PlayerSandbox sandbox(With(
            rows, [delay] { Get<TempPlatform>("TempPlatform1").Init(Math::Vector2D(300.0f, 200.0f), delay); }, c.dt));
        SoundLog sounds;
        auto& platform = Get<TempPlatform>("TempPlatform1");
        sandbox.Step(5);
        EXPECT_FALSE(platform.triggered);
        Put(sandbox.GetPlayer(), 300.0f, 200.0f + 9.0f + 36.0f + 3.0f);
        ASSERT_TRUE(sandbox.StepUntil([&] { return platform.triggered; }, 30));
        EXPECT_GE(sounds.Count("TempPlatform"), 1);
        int updates = 1;  // the touching update counts
        while (platform.GetPositionY() == 200.0f && updates < 60) {
            sandbox.Step();
            ++updates;
        }
        EXPECT_EQ(updates, c.fallingUpdate) << "the first update whose count is past the delay";
        // Removed once more than 100 below the start, whatever its speed.
        float lastDrop = 0.0f;
        for (int frame = 0; frame < 300 && FindObject<TempPlatform>("TempPlatform1"); ++frame) {
            const float drop = 200.0f - platform.GetPositionY();
            if (platform.IsDestroyRequested()) {
                EXPECT_GT(drop, 100.0f);
                EXPECT_LE(lastDrop, 100.0f);
            }
            lastDrop = drop;
            sandbox.Step();
        }
        EXPECT_EQ(FindObject<TempPlatform>("TempPlatform1"), nullptr);
    }
}

// ---- Gates

struct GateWorld {
    // The gate's switch stands off to the side; the gate rises 150 from y 0 by 5.5 per update.
    const ObjectRow rows[2] = {Row("Gates", 86, "PressGate1", 400.0f, 0.0f),
                               Row("Switches", 85, "PressSwitch1", -400.0f, 30.0f)};
    PlayerSandbox sandbox{With(rows, [] {
        Get<Gates>("PressGate1").Init(Math::Vector2D(400.0f, 0.0f), Math::Vector2D(0.0f, 5.5f), 150.0f, "PressSwitch1");
    })};
};

// The gate stops at the first place at or beyond its lift, either way up: a lift of 150 is passed at
// 154, one of 154 is met there exactly and held.
TEST(GatesTest, OpensWithItsSwitchAndClosesBackExactly) {
    const struct {
        float step, lift;
        float before, open;  // after 27 updates, and from the 28th on
    } cases[] = {{5.5f, 150.0f, 148.5f, 154.0f}, {5.5f, 154.0f, 148.5f, 154.0f}, {-5.5f, -154.0f, -148.5f, -154.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lift " << c.lift);
        GateWorld world;
        auto& gate = Get<Gates>("PressGate1");
        auto& gateSwitch = Get<Switches>("PressSwitch1");
        gate.Init(Math::Vector2D(400.0f, 0.0f), Math::Vector2D(0.0f, c.step), c.lift, "PressSwitch1");
        EXPECT_EQ(gate.GetPositionY(), 0.0f);
        gateSwitch.on = true;
        world.sandbox.Step(27);
        EXPECT_EQ(gate.GetPositionY(), c.before);
        world.sandbox.Step();
        EXPECT_EQ(gate.GetPositionY(), c.open) << "the first value not short of the lift";
        world.sandbox.Step(5);
        EXPECT_EQ(gate.GetPositionY(), c.open);
        gateSwitch.on = false;
        world.sandbox.Step(28);
        EXPECT_EQ(gate.GetPositionY(), 0.0f);
        world.sandbox.Step(5);
        EXPECT_EQ(gate.GetPositionY(), 0.0f);
        EXPECT_EQ(gate.GetPositionX(), 400.0f);
    }
}

TEST(GatesTest, AMissingSwitchIsReportedAndTheGateStandsStill) {
    GateWorld world;
    auto& gate = Get<Gates>("PressGate1");
    gate.Init(Math::Vector2D(400.0f, 0.0f), Math::Vector2D(0.0f, 5.5f), 150.0f, "PressSwitch9");
    world.sandbox.Step(3);
    EXPECT_EQ(world.sandbox.GetHarness().GetTitle(), "Error ASwitchGate PressSwitch9");
    EXPECT_EQ(gate.GetPositionY(), 0.0f);
}

// A closing gate comes down on the player standing on a shelf at height 300: a platform object, or
// static ground (which is no sprite).
TEST(GatesTest, CrushesOnlyAgainstAPlatformObject) {
    for (const bool platformShelf : {true, false}) {
        SCOPED_TRACE(platformShelf ? "platform object" : "static ground");
        std::vector<ObjectRow> rows = {Row("Gates", 86, "PressGate1", 400.0f, 800.0f),
                                       Row("Switches", 85, "PressSwitch1", -400.0f, 30.0f)};
        if (platformShelf) rows.push_back(Row("ObjectClass", 39, "SmallPlatform", 400.0f, 290.0f));
        // Closed, the gate's bottom (130 below its centre) is 15 into the standing player's head.
        const float closedY = 300.0f + 36.0f + 34.0f + 130.0f - 15.0f;
        PlayerSandbox sandbox(With(rows, [closedY] {
            Get<Gates>("PressGate1")
                .Init(Math::Vector2D(400.0f, closedY), Math::Vector2D(0.0f, 5.5f), 150.0f, "PressSwitch1");
        }));
        if (!platformShelf)
            sandbox.GetHarness().GetLevel()->GetLayer(1)->AddStaticLineSegment(Math::Point2D(360.0f, 300.0f),
                                                                               Math::Point2D(440.0f, 300.0f), 0, 0);
        auto& gateSwitch = Get<Switches>("PressSwitch1");
        gateSwitch.on = true;
        sandbox.Step(30);
        PlayerClass& player = sandbox.GetPlayer();
        Put(player, 400.0f, 300.0f + 36.0f + 2.0f);
        sandbox.Step(10);
        ASSERT_NEAR(player.GetPositionY(), 336.0f, 2.0f) << "standing on the shelf";
        gateSwitch.on = false;
        sandbox.Step(40);
        EXPECT_EQ(player.actionCode == PlayerClass::kDead, platformShelf);
    }
}

// ---- Switches

// The player steps onto the plate (its east side sweeping across the plate's top) every few frames,
// then no more.
TEST(SwitchTest, SinksWhileTouchedAndRisesBackToRest) {
    const ObjectRow rows[] = {Row("Switch", 91, "Switch1", 300.0f, 26.0f)};
    PlayerSandbox sandbox(With(rows));
    auto& plate = Get<Switch>("Switch1");
    PlayerClass& player = sandbox.GetPlayer();
    const float rest = plate.GetPositionY();
    const float stride = plate.depth / plate.travelTime * 0.02f;
    const auto stepOn = [&] {
        SweepTo(player, Math::Point2D(250.0f, sandbox.GetStandingY()), Math::Point2D(280.0f, sandbox.GetStandingY()));
    };
    EXPECT_FALSE(plate.on);
    stepOn();
    ASSERT_TRUE(sandbox.StepUntil([&] { return plate.on; }, 3));
    for (int i = 0; i < 5; ++i) {
        sandbox.Step(6);
        EXPECT_TRUE(plate.on) << "touched again within 0.2 s";
        stepOn();
    }
    EXPECT_LE(plate.GetPositionY(), rest - plate.depth);
    EXPECT_GT(plate.GetPositionY(), rest - plate.depth - stride - 1e-3f) << "at most one step past the depth";

    // A player standing still across the resting plate goes on touching it; off it, it does not.
    Put(player, 0.0f, sandbox.GetStandingY());
    sandbox.Step(9);
    EXPECT_TRUE(plate.on) << "off the plate for less than 0.2 s";
    sandbox.Step(3);
    EXPECT_FALSE(plate.on);
    const float y = plate.GetPositionY();
    sandbox.Step(3);
    EXPECT_NEAR(plate.GetPositionY(), y + 3.0f * stride, 1e-3f) << "rising at the same speed";
    sandbox.Step(30);
    EXPECT_EQ(plate.GetPositionY(), rest);

    plate.Pause();
    stepOn();
    sandbox.Step(3);
    EXPECT_FALSE(plate.on) << "paused";
    EXPECT_EQ(plate.GetPositionY(), rest);
}

TEST(PressSwitchTest, CountsDownAfterThePlayerLeavesInItsSoundOrder) {
    SoundLog sounds;
    const ObjectRow rows[] = {Row("PressSwitch", 85, "PressSwitch1", 300.0f, 25.0f)};
    PlayerSandbox sandbox(With(rows, [] { Get<PressSwitch>("PressSwitch1").Init(Math::Vector2D(300.0f, 25.0f), 1.0); }));
    auto& plate = Get<PressSwitch>("PressSwitch1");
    EXPECT_FALSE(plate.on);
    Put(sandbox.GetPlayer(), 280.0f, sandbox.GetStandingY());
    ASSERT_TRUE(sandbox.StepUntil([&] { return plate.on; }, 5));
    EXPECT_EQ(plate.GetPositionY(), 25.0f - 17.0f) << "snapped down";
    sandbox.Step(60);
    EXPECT_TRUE(plate.on);
    EXPECT_EQ(plate.GetPositionY(), 8.0f);

    Put(sandbox.GetPlayer(), 0.0f, sandbox.GetStandingY());
    int frames = 0;
    while (plate.on && frames < 200) {
        sandbox.Step();
        ++frames;
    }
    // The last touch, 0.2 s off the plate, the press time of 1 s and the update that sees it out:
    // 1 + 10 + 50 + 1 updates.
    EXPECT_NEAR(frames, 62, 1);
    EXPECT_EQ(plate.GetPositionY(), 25.0f) << "snapped home on the way up";
    EXPECT_LE(PressSwitch::GetCountdown(), 0.0f);
    const std::vector<std::string> expected = {"SwitchOff", "SwitchOn", "Cranking", "SwitchOff"};
    EXPECT_EQ(Only(sounds.Played(), {"SwitchOn", "SwitchOff", "Cranking"}), expected);
}

// ---- Levers

// A lever at rotation 0 with two objects of one target name; the target walks 50 to the right by 3
// per update.
const Core::String kTargetNames[] = {"LargePlatform1"};
const Math::Vector2D kTargetOffsets[] = {{50.0f, 0.0f}};
const Math::Vector2D kTargetSteps[] = {{3.0f, 0.0f}};

TEST(SwitchGenericTest, FlicksWalkTheTargetsOutAndBackAndResetPutsThemHome) {
    const ObjectRow rows[] = {Row("SwitchGeneric", 91, "SwitchG1", 300.0f, 26.0f),
                              Row("ObjectClass", 45, "LargePlatform1", -300.0f, 400.0f),
                              Row("ObjectClass", 45, "LargePlatform1", -300.0f, 500.0f)};
    SoundLog sounds;
    PlayerSandbox sandbox(With(rows, [] {
        Get<SwitchGeneric>("SwitchG1").Init(Math::Vector2D(300.0f, 26.0f), kTargetNames, kTargetOffsets, kTargetSteps, 1);
    }));
    auto& lever = Get<SwitchGeneric>("SwitchG1");
    Ludora::GameObjectList targets;
    Ludora::GameObject::GetGameObjectsByName("LargePlatform1", targets);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(sounds.Count("SwitchOff"), 1) << "the first update rests left";
    EXPECT_EQ(lever.GetCurrentFrameIndex(), SwitchGeneric::kFrameLeft);

    // Running right through it.
    Put(sandbox.GetPlayer(), 230.0f, sandbox.GetStandingY());
    sandbox.Hold(PlayerClass::kKeyRight);
    ASSERT_TRUE(sandbox.StepUntil([&] { return lever.on; }, 60));
    sandbox.ReleaseAll();
    EXPECT_EQ(lever.GetCurrentFrameIndex(), SwitchGeneric::kFrameRight) << "the second of the two frames";
    EXPECT_EQ(sounds.Count("SwitchOn"), 1);
    EXPECT_EQ(targets[0]->GetPositionX(), -297.0f) << "moving from the flick's update on";
    sandbox.Step(30);
    for (const Ludora::GameObjectPtr& target : targets) {
        EXPECT_EQ(target->GetPositionX(), -250.0f) << "exactly at start + offset";
    }
    EXPECT_EQ(targets[1]->GetPositionY(), 500.0f);

    // Reset while right: home at once, and the lever goes left on its next update.
    lever.ResetTargets();
    EXPECT_EQ(targets[0]->GetPositionX(), -300.0f);
    EXPECT_FALSE(lever.on);
    sandbox.Step();
    EXPECT_EQ(lever.GetCurrentFrameIndex(), SwitchGeneric::kFrameLeft);
    EXPECT_EQ(sounds.Count("SwitchOff"), 2);
    sandbox.Step(5);
    EXPECT_EQ(targets[1]->GetPositionX(), -300.0f) << "held at the start";
}

// Out to start + offset and back to the start, held on each from the update that reaches or passes
// it; offsets that are whole steps land on their ends exactly, and negative ones walk the other way.
TEST(SwitchGenericTest, RunningLeftThroughItWalksTheTargetsBackExactly) {
    const struct {
        Math::Vector2D offset, step;
    } cases[] = {{{50.0f, 0.0f}, {3.0f, 0.0f}}, {{48.0f, 0.0f}, {3.0f, 0.0f}}, {{-48.0f, 0.0f}, {-3.0f, 0.0f}},
                 {{0.0f, -50.0f}, {0.0f, -3.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset (" << c.offset.x << ", " << c.offset.y << ")");
        const ObjectRow rows[] = {Row("SwitchGeneric", 91, "SwitchG1", 300.0f, 26.0f),
                                  Row("ObjectClass", 45, "LargePlatform1", -300.0f, 400.0f)};
        const Math::Vector2D offsets[] = {c.offset};
        const Math::Vector2D steps[] = {c.step};
        PlayerSandbox sandbox(With(rows, [&offsets, &steps] {
            Get<SwitchGeneric>("SwitchG1").Init(Math::Vector2D(300.0f, 26.0f), kTargetNames, offsets, steps, 1);
        }));
        auto& lever = Get<SwitchGeneric>("SwitchG1");
        auto& target = Get<ObjectClass>("LargePlatform1");
        const auto heldAt = [&](float x, float y) {
            for (int frame = 0; frame < 4; ++frame) {
                sandbox.Step();
                EXPECT_EQ(target.GetPositionX(), x) << "frame " << frame;
                EXPECT_EQ(target.GetPositionY(), y) << "frame " << frame;
            }
        };
        Put(sandbox.GetPlayer(), 230.0f, sandbox.GetStandingY());
        sandbox.Hold(PlayerClass::kKeyRight);
        ASSERT_TRUE(sandbox.StepUntil([&] { return lever.on; }, 60));
        sandbox.ReleaseAll();
        sandbox.Step(30);
        heldAt(-300.0f + c.offset.x, 400.0f + c.offset.y);
        Put(sandbox.GetPlayer(), 370.0f, sandbox.GetStandingY());
        sandbox.Hold(PlayerClass::kKeyLeft);
        ASSERT_TRUE(sandbox.StepUntil([&] { return !lever.on; }, 60));
        sandbox.ReleaseAll();
        sandbox.Step(30);
        heldAt(-300.0f, 400.0f);
    }
}

// A level that keeps crumbling-platform groups, counting what the levers ask of it.
class GroupsLevel : public Ludora::Level, public TempPlatformGroups {
    LUD_CLASS(GroupsLevel)
public:
    void ResetTempP(int32_t group) override { groups.push_back(group); }
    std::vector<int32_t> groups;
};
LUD_REGISTER_CLASS(GroupsLevel, "WorldTestGroupsLevel");

TEST(SwitchPermaTest, EveryFlickRebuildsTheGroupOnce) {
    const ObjectRow rows[] = {Row("SwitchPerma", 91, "SwitchPerma1", 300.0f, 26.0f)};
    SoundLog sounds;
    WendleTesting::SandboxOptions options =
        With(rows, [] { Get<SwitchPerma>("SwitchPerma1").Init(Math::Vector2D(300.0f, 26.0f), 2); });
    options.levelClass = "WorldTestGroupsLevel";
    PlayerSandbox sandbox(options);
    auto& lever = Get<SwitchPerma>("SwitchPerma1");
    auto& level = dynamic_cast<GroupsLevel&>(*sandbox.GetHarness().GetLevel());
    EXPECT_TRUE(level.groups.empty()) << "the first update rebuilds nothing";
    EXPECT_EQ(sounds.Count("SwitchOff"), 1);

    Put(sandbox.GetPlayer(), 230.0f, sandbox.GetStandingY());
    sandbox.Hold(PlayerClass::kKeyRight);
    ASSERT_TRUE(sandbox.StepUntil([&] { return lever.on; }, 60));
    sandbox.ReleaseAll();
    EXPECT_EQ(level.groups, std::vector<int32_t>{2});
    EXPECT_EQ(lever.GetCurrentFrameIndex(), SwitchPerma::kFrameRight);
    sandbox.Step(10);
    Put(sandbox.GetPlayer(), 370.0f, sandbox.GetStandingY());
    sandbox.Hold(PlayerClass::kKeyLeft);
    ASSERT_TRUE(sandbox.StepUntil([&] { return !lever.on; }, 60));
    sandbox.ReleaseAll();
    sandbox.Step(10);
    EXPECT_EQ(level.groups, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(Only(sounds.Played(), {"SwitchOn", "SwitchOff"}),
              (std::vector<std::string>{"SwitchOff", "SwitchOn", "SwitchOff"}));
}

// ---- Closing spike walls

TEST(ProximitySpikesTest, PartnerNames) {
    const struct {
        const char* left;
        const char* right;
    } cases[] = {{"ProxySpikesL3", "ProxySpikesR3"}, {"ProxySpikesL0", "ProxySpikesR0"},
                 {"ProxySpikesL4.copy", "ProxySpikesR4"}, {"", "ProxySpikesR"}};
    for (const auto& c : cases) EXPECT_EQ(ProximitySpikesLeft::PartnerNameOf(c.left), c.right) << c.left;
}

// A pair on the floor (centres at height 27), by default 358 apart and centred on x 300.
struct SpikeWallWorld {
    static constexpr float kY = 27.0f;
    explicit SpikeWallWorld(float left = 121.0f, float right = 479.0f)
        : leftX(left),
          rightX(right),
          rows{Row("ProximitySpikesLeft", 101, "ProxySpikesL3", left, kY),
               Row("ProximitySpikesRight", 101, "ProxySpikesR3", right, kY)},
          sandbox(With(rows, [left] {
              Get<ProximitySpikesLeft>("ProxySpikesL3").Init(Math::Vector2D(left, kY), Math::Vector2D(4.0f, 0.0f));
          })) {}
    ProximitySpikesLeft& Left() const { return Get<ProximitySpikesLeft>("ProxySpikesL3"); }
    ProximitySpikesRight& Right() const { return Get<ProximitySpikesRight>("ProxySpikesR3"); }

    const float leftX;
    const float rightX;
    const ObjectRow rows[2];
    PlayerSandbox sandbox;
};

TEST(ProximitySpikesTest, TheHalvesPairUpWithOneTravel) {
    SpikeWallWorld world;
    EXPECT_EQ(world.Left().partnerName, "ProxySpikesR3");
    EXPECT_EQ(world.Right().partnerName, "ProxySpikesL3");
    EXPECT_EQ(world.Left().partner, &world.Right());
    EXPECT_EQ(world.Right().leftPartner, &world.Left());
    EXPECT_EQ(world.Left().travel, 162.0f);
    EXPECT_EQ(world.Right().travel, 162.0f);
    EXPECT_EQ(world.Right().step.x, 4.0f) << "Init gives both halves the step";
}

TEST(ProximitySpikesTest, TheBandReachesStrictly32UnitsUpAndDown) {
    for (const float dy : {31.9f, 32.0f, -31.9f, -32.0f}) {
        SCOPED_TRACE(testing::Message() << "player " << dy << " from the pair");
        SpikeWallWorld world;
        for (int frame = 0; frame < 4; ++frame) {
            Put(world.sandbox.GetPlayer(), 300.0f, SpikeWallWorld::kY + dy);
            world.sandbox.Step();
        }
        const bool inBand = dy < 32.0f && dy > -32.0f;
        EXPECT_EQ(world.Left().GetPositionX() > world.leftX, inBand);
        EXPECT_EQ(world.Right().GetPositionX() < world.rightX, inBand);
    }
}

// Each half closes by 4 an update until it has come its travel, half the gap less 17: 358 apart the
// first step past the travel of 162 ends at 164; 354 apart the travel of 160 is met exactly.
TEST(ProximitySpikesTest, ClosesOnThePlayerAndGoesBackAtOnce) {
    const struct {
        float left, right;
        float in;  // how far each half comes in
    } cases[] = {{121.0f, 479.0f, 164.0f}, {123.0f, 477.0f, 160.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.right - c.left << " apart");
        SpikeWallWorld world(c.left, c.right);
        PlayerClass& player = world.sandbox.GetPlayer();
        Put(player, 300.0f, world.sandbox.GetStandingY());
        float leftIn = 0.0f;
        float rightIn = 0.0f;
        bool killed = false;
        for (int frame = 0; frame < 150; ++frame) {
            world.sandbox.Step();
            leftIn = std::max(leftIn, world.Left().GetPositionX() - world.leftX);
            rightIn = std::max(rightIn, world.rightX - world.Right().GetPositionX());
            killed = killed || player.actionCode == PlayerClass::kDead;
        }
        EXPECT_TRUE(killed) << "caught between the spiked faces";
        EXPECT_EQ(leftIn, c.in);
        EXPECT_EQ(rightIn, c.in);
        EXPECT_EQ(world.Left().GetPositionX(), world.leftX);
        EXPECT_EQ(world.Right().GetPositionX(), world.rightX);
        EXPECT_FALSE(world.Left().GetFlipHorizontal());
        EXPECT_TRUE(world.Right().GetFlipHorizontal()) << "at rest the right half looks left";
    }
}

// The right half carries the player on a riding machine of its own; the two it carries from its
// left-half base never run.
TEST(ProximitySpikesTest, TheRightHalfCarriesThePlayerOnItsOwnMachine) {
    SpikeWallWorld world;
    ProximitySpikesRight& right = world.Right();
    const ProximitySpikesLeft& base = right;
    const MachinePtr<ProximitySpikesRight>& riding = right.GetMountSM();
    ASSERT_TRUE(riding);
    EXPECT_EQ(riding->name, "MountSM");
    EXPECT_EQ(riding->owner, &right);
    EXPECT_NE(static_cast<const void*>(riding.Get()), static_cast<const void*>(base.GetMountSM().Get()));

    PlayerClass& player = world.sandbox.GetPlayer();
    Put(player, world.rightX, SpikeWallWorld::kY + 60.0f);
    ASSERT_TRUE(world.sandbox.StepUntil([&] { return riding->GetCurrentStateName() == "MOUNT"; }, 60));
    EXPECT_EQ(player.GetMountSupport(), &right);
    EXPECT_TRUE(base.GetMountSM()->started) << "the base's riding machine has never run";
    EXPECT_TRUE(base.GetProxLSM()->started) << "nor its movement machine";

    // Off the top, the player is let go once 0.2 s have passed.
    Put(player, 300.0f, world.sandbox.GetStandingY());
    world.sandbox.Step(5);
    EXPECT_EQ(riding->GetCurrentStateName(), "MOUNT");
    ASSERT_TRUE(world.sandbox.StepUntil([&] { return riding->GetCurrentStateName() == "UNMOUNTED"; }, 15));
    EXPECT_EQ(player.GetMountSupport(), nullptr);
}

// A right half stores its base's form (with the base's two machines), then "ProxRSM" and its own
// "MountSM", and comes back from that form as it was.
TEST(ProximitySpikesTest, ARightHalfComesBackFromItsStoredFormAsItWas) {
    const Core::SmartPointer<ProximitySpikesRight> saved(
        LUD_NEW ProximitySpikesRight(std::vector<Ludora::SpriteAnimationPtr>{}));
    const ProximitySpikesLeft& base = *saved;
    // Each machine in a state of its own, so that a form read in another order shows.
    const auto enter = [](const auto& machine, const char* state) {
        machine->SetState(state);
        machine->Update(0.02f);
    };
    enter(base.GetProxLSM(), "MOVINGBACK");
    enter(saved->GetProxRSM(), "MOVINGFORWARD");
    enter(saved->GetMountSM(), "MOUNT");
    Core::MemoryFile out;
    out.WriteObject(saved.Get());

    Core::MemoryFile in(out.GetData(), out.GetSize());
    const Core::SmartPointer<Core::Object> object(in.ReadObject());
    auto* loaded = dynamic_cast<ProximitySpikesRight*>(object.Get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0) << "the form is read to its end";
    const auto state = [](const auto& machine) {
        return std::make_pair(std::string(machine->GetCurrentStateName().c_str()), machine->started);
    };
    const ProximitySpikesLeft& loadedBase = *loaded;
    EXPECT_EQ(state(loadedBase.GetProxLSM()), std::make_pair(std::string("MOVINGBACK"), false));
    EXPECT_EQ(state(loadedBase.GetMountSM()), std::make_pair(std::string("UNMOUNTED"), true));
    EXPECT_EQ(state(loaded->GetProxRSM()), std::make_pair(std::string("MOVINGFORWARD"), false));
    EXPECT_EQ(state(loaded->GetMountSM()), std::make_pair(std::string("MOUNT"), false));
    EXPECT_EQ(loaded->GetMountSM()->owner, loaded);
}

// ---- Teleport platform

TEST(TeleportPlatformTest, FadesPansVerticallyFirstAndFadesIn) {
    const ObjectRow rows[] = {Row("TeleportPlatform", 87, "TeleportPlatform1", 300.0f, 27.0f)};
    SoundLog sounds;
    PlayerSandbox sandbox(With(rows,
                               [] {
                                   Get<TeleportPlatform>("TeleportPlatform1")
                                       .Init(Math::Vector2D(300.0f, 27.0f), Math::Vector2D(6688.0f, 24.0f), 1.0f, 8.0f);
                               },
                               kSixtieth));
    auto& pad = Get<TeleportPlatform>("TeleportPlatform1");
    const auto& machine = *pad.GetTeleSM();
    PlayerClass& player = sandbox.GetPlayer();
    CameraClass& camera = sandbox.GetCamera();
    Put(player, 300.0f, 27.0f + 14.0f + 36.0f + 2.0f);
    ASSERT_TRUE(sandbox.StepUntil([&] { return machine.GetCurrentStateName() == "FADEOUTPLAYER"; }, 60));
    EXPECT_EQ(sounds.Count("FadeOut"), 1);
    // The pan starts where the camera stands when the pad takes it over.
    camera.Freeze();
    camera.SetPosition(0.0f, 0.0f);
    int fadeFrames = 1;
    while (player.GetOpacity() > 0.0f && fadeFrames < 100) {
        sandbox.Step();
        ++fadeFrames;
    }
    EXPECT_EQ(fadeFrames, 60) << "opacity 0 in the fade's 60th frame";
    EXPECT_EQ(machine.GetCurrentStateName(), "FADEOUTPLAYER");
    sandbox.Step();
    EXPECT_EQ(machine.GetCurrentStateName(), "MOVECAMERA") << "the pan starts on the frame after the fade's last";

    std::vector<Math::Vector2D> pan{camera.GetPosition()};
    while (machine.GetCurrentStateName() != "FADEINPLAYER" && pan.size() < 1000) {
        sandbox.Step();
        if (machine.GetCurrentStateName() == "MOVECAMERA") pan.push_back(camera.GetPosition());
    }
    ASSERT_EQ(pan.size(), 3u + 836u);
    EXPECT_EQ(pan[0], Math::Vector2D(0.0f, 8.0f));
    EXPECT_EQ(pan[1], Math::Vector2D(0.0f, 16.0f));
    EXPECT_EQ(pan[2], Math::Vector2D(0.0f, 24.0f));
    EXPECT_EQ(pan[3], Math::Vector2D(8.0f, 24.0f));
    EXPECT_EQ(pan.back(), Math::Vector2D(6688.0f, 24.0f));
    EXPECT_NEAR(player.GetPositionX(), 6688.0f, 0.01f);
    EXPECT_NEAR(player.GetPositionY(), 24.0f, 0.01f) << "held at the destination through the pan";
    EXPECT_TRUE(player.controlFlags[PlayerClass::kMovementLocked]);
    EXPECT_FALSE(camera.frozen) << "released as the pan ends";

    ASSERT_TRUE(sandbox.StepUntil([&] { return machine.GetCurrentStateName() == "UNCOLLIDED"; }, 70));
    EXPECT_EQ(player.GetOpacity(), 1.0f);
    EXPECT_FALSE(player.controlFlags[PlayerClass::kMovementLocked]);
    EXPECT_FALSE(player.controlFlags[PlayerClass::kGravityOff]);
    EXPECT_EQ(Only(sounds.Played(), {"FadeIn", "FadeOut"}), (std::vector<std::string>{"FadeOut", "FadeIn"}));
}

TEST(TeleportPlatformTest, SteppingOffDuringTheFadeOutShowsThePlayerAgain) {
    const ObjectRow rows[] = {Row("TeleportPlatform", 87, "TeleportPlatform1", 300.0f, 27.0f)};
    PlayerSandbox sandbox(With(rows, [] {
        Get<TeleportPlatform>("TeleportPlatform1")
            .Init(Math::Vector2D(300.0f, 27.0f), Math::Vector2D(6688.0f, 24.0f), 1.0f, 8.0f);
    }));
    const auto& machine = *Get<TeleportPlatform>("TeleportPlatform1").GetTeleSM();
    PlayerClass& player = sandbox.GetPlayer();
    Put(player, 300.0f, 27.0f + 14.0f + 36.0f + 2.0f);
    ASSERT_TRUE(sandbox.StepUntil([&] { return machine.GetCurrentStateName() == "FADEOUTPLAYER"; }, 30));
    sandbox.Step(5);
    EXPECT_LT(player.GetOpacity(), 1.0f);
    Put(player, 0.0f, sandbox.GetStandingY());
    ASSERT_TRUE(sandbox.StepUntil([&] { return machine.GetCurrentStateName() == "UNCOLLIDED"; }, 15));
    EXPECT_EQ(player.GetOpacity(), 1.0f);
    EXPECT_EQ(player.WornShoe().GetOpacity(), 1.0f);
    EXPECT_FALSE(player.controlFlags[PlayerClass::kMovementLocked]);
}

// ---- Stored forms

// Each world object that runs on machines stores its sprite, then its machines in the order below; a
// copy's machines are its own.
TEST(WorldStoredFormTest, TheSpriteThenEachMachineInOrderAndCopiesOwnTheirs) {
    using StoredMachinesTesting::Machine;
    using StoredMachinesTesting::Of;
    const auto sprite = [](Core::Object& o, Core::File& f) { dynamic_cast<Ludora::Sprite&>(o).Ludora::Sprite::Save(f); };
    const auto one = [](auto getter) {
        return [getter](Core::Object& o) { return std::vector<Machine>{Of(getter(o))}; };
    };
    const StoredMachinesTesting::StoredClass classes[] = {
        {"Cloud", sprite, one([](Core::Object& o) { return dynamic_cast<Cloud&>(o).GetCloudSM(); })},
        {"DisplayText", sprite, one([](Core::Object& o) { return dynamic_cast<DisplayText&>(o).GetFadingSM(); })},
        {"HMP", sprite, one([](Core::Object& o) { return dynamic_cast<HMP&>(o).GetHmpSM(); })},
        {"VMP", sprite, one([](Core::Object& o) { return dynamic_cast<VMP&>(o).GetVmpSM(); })},
        {"PressSwitch", sprite, one([](Core::Object& o) { return dynamic_cast<PressSwitch&>(o).GetPressSwitchSM(); })},
        {"Switch", sprite, one([](Core::Object& o) { return dynamic_cast<Switch&>(o).GetSwitchSM(); })},
        {"SwitchGeneric", sprite, one([](Core::Object& o) { return dynamic_cast<SwitchGeneric&>(o).GetSwitchGSM(); })},
        {"SwitchPerma", sprite, one([](Core::Object& o) { return dynamic_cast<SwitchPerma&>(o).GetSwitchPermaSM(); })},
        {"TeleportPlatform", sprite, one([](Core::Object& o) { return dynamic_cast<TeleportPlatform&>(o).GetTeleSM(); })},
        {"ProximitySpikesLeft", sprite,
         [](Core::Object& o) {
             const auto& left = dynamic_cast<ProximitySpikesLeft&>(o);
             return std::vector<Machine>{Of(left.GetProxLSM()), Of(left.GetMountSM())};
         }},
        {"ProximitySpikesRight", sprite,
         [](Core::Object& o) {
             const auto& right = dynamic_cast<ProximitySpikesRight&>(o);
             const ProximitySpikesLeft& base = right;
             return std::vector<Machine>{Of(base.GetProxLSM()), Of(base.GetMountSM()), Of(right.GetProxRSM()),
                                         Of(right.GetMountSM())};
         }},
    };
    for (const auto& stored : classes) {
        StoredMachinesTesting::ExpectBaseThenMachines(stored);
        StoredMachinesTesting::ExpectCopyOwnsItsMachines(stored);
    }
}

}  // namespace
