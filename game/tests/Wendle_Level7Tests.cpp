// The level class of the last level: the wall column's pace, the level's start as the game builds it
// (the values every object is handed, read back), the press that sets the column running, and the two
// ways a respawn puts it back; and the texts a level without the plate or the gate shows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "game/world/Wendle_Checkpoint.h"
#include "game/world/Wendle_Cloud.h"
#include "game/world/Wendle_Crate.h"
#include "game/world/Wendle_Gates.h"
#include "game/world/Wendle_MovingPlatform.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_PressSwitch.h"
#include "game/world/Wendle_Spike.h"
#include "game/world/Wendle_Spring.h"
#include "game/world/Wendle_Star.h"
#include "game/world/Wendle_TeleportPlatform.h"
#include "game/levels/logic/Wendle_Level7.h"
#include "game/levels/logic/Wendle_LevelCommon.h"
#include "game/testing/Wendle_GameHarness.h"
#include "game/testing/Wendle_PlayerSandbox.h"
#include "game/tests/Wendle_WorldObjectTesting.h"

namespace {

using WendleTesting::GameHarness;
using WorldTesting::Get;
using WorldTesting::Put;

constexpr float kDt = 0.02f;

Ludora::GameObjectList Named(const char* name) {
    Ludora::GameObjectList list;
    Ludora::GetGame()->GetCurrentLevel()->GetGameObjectsByName(name, list);
    return list;
}

size_t LiveNamed(const char* name) {
    size_t live = 0;
    for (const auto& object : Named(name)) live += !object->IsDestroyRequested();
    return live;
}

// The x of every object of the name, in the level's order.
std::vector<float> XsOf(const char* name) {
    std::vector<float> xs;
    for (const auto& object : Named(name)) xs.push_back(object->GetPositionX());
    return xs;
}

std::vector<float> Shifted(const std::vector<float>& xs, float by) {
    std::vector<float> shifted;
    for (float x : xs) shifted.push_back(x + by);
    return shifted;
}

void ExpectXs(const std::vector<float>& got, const std::vector<float>& expected, const char* what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-3f) << what << " " << i;
}

std::string TitleOf(const GameHarness& harness) { return harness.GetTitle().c_str(); }
bool IsError(const std::string& title) { return title.starts_with("Error") || title.starts_with("ERROR"); }

// ---- Without a game

TEST(Level7WallTest, StepByThePlayersPlaceAndTheCatchUpBehindIt) {
    const LevelValues::WallColumn& column = LevelValues::kLevel7WallColumn;
    const struct {
        float spikeX;
        float playerX;
        float step;
    } cases[] = {
        {14000.0f, 14200.0f, 3.0f},  {14000.0f, 14155.0f, 0.8f},  // thresholds are exclusive
        {13000.0f, 13051.0f, 0.8f},  {11000.0f, 11351.0f, 2.2f}, {8900.0f, 9000.0f, 1.2f},
        {5900.0f, 6001.0f, 2.8f},    {4700.0f, 4751.0f, 1.2f},   {3400.0f, 3501.0f, 1.5f},
        {-1154.0f, -899.0f, 3.2f},   {-1154.0f, -900.0f, 2.5f},  {-1154.0f, -1019.0f, 2.5f},
        {4199.0f, 5000.0f, 7.0f},    // 801 behind: catching up, whatever the player's place
        {4200.0f, 5000.0f, 1.2f},    // exactly 800 behind: the player's place decides
        {-2000.0f, -1100.0f, 7.0f},  // catching up before the first threshold too
        {15000.0f, 14200.0f, 3.0f},  // ahead of the player
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Level7::WallStep(column, c.spikeX, c.playerX), c.step)
            << "spike " << c.spikeX << ", player " << c.playerX;
}

// ---- The level as the game builds it

class Level7Game {
public:
    Level7Game() {
        WendleTesting::HarnessOptions options;
        options.dt = kDt;
        m_harness = std::make_unique<GameHarness>(options);
        m_harness->Step();
        m_harness->GetGame().currentLevel = 7;
        m_harness->GetGame().nextLevel = "Level7";
        if (!m_harness->StepUntil([this] { return m_harness->GetLevelIndex() == 9 && Current(); }, 200))
            throw std::runtime_error("Level7 was not built");
        m_harness->Step();  // the objects start
    }

    GameHarness& Harness() const { return *m_harness; }
    Level7& Level() const {
        if (Level7* level = Current()) return *level;
        throw std::runtime_error("not the last level's class");
    }
    PlayerClass& Player() const { return Get<PlayerClass>("Player"); }
    PressSwitch& Plate() const { return Get<PressSwitch>("PressSwitch1"); }
    std::string State() const { return Level().GetStateName().c_str(); }
    void Step(int frames = 1) { m_harness->Step(frames); }
    bool StepUntil(const std::function<bool()>& condition, int frames) {
        return m_harness->StepUntil(condition, frames);
    }
    void Play() {
        m_harness->Tap(Input::Key_Return);
        if (!StepUntil([this] { return State() == "LEVELUDPATE"; }, 60)) throw std::runtime_error("no play");
    }
    // Walks right onto the plate until it is on.
    bool WalkOntoThePlate() {
        m_harness->Press(PlayerClass::kKeyRight);
        const bool on = StepUntil([this] { return Plate().on; }, 200);
        m_harness->Release(PlayerClass::kKeyRight);
        return on;
    }
    bool Die(int32_t deaths) {
        Player().PlayerSetDead();
        return StepUntil([&] { return Level().GetDeaths() == deaths; }, 200);
    }

private:
    Level7* Current() const { return dynamic_cast<Level7*>(m_harness->GetLevel()); }
    std::unique_ptr<GameHarness> m_harness;
};

// One game for the level's start, the press, the column's run and both respawns.
TEST(Level7Test, StartPressRunAndRespawns) {
    Level7Game game;
    Level7& level = game.Level();
    EXPECT_EQ(game.State(), "LEVELSTART");
    EXPECT_FALSE(IsError(TitleOf(game.Harness()))) << TitleOf(game.Harness()) << ": the help locks are not looked for";
    EXPECT_EQ(level.GetLevelNumber(), 7);

    // Re-layering, the wall's two names included.
    const struct {
        const char* name;
        float z;
    } layers[] = {{"SmallPlatform", 0.0f}, {"LargePlatform", 0.0f}, {"VerticalPlatform", -0.1f},
                  {"BlockWall", -0.2f},    {"BlockWall1", 0.2f},    {"VSpikes", 0.0f},
                  {"VSpikes1", 0.2f},      {"Spikes", 0.0f},        {"PressSwitchBase", 0.0f}};
    for (const auto& layer : layers) {
        const Ludora::GameObjectList objects = Named(layer.name);
        EXPECT_FALSE(objects.empty()) << layer.name;
        for (const auto& object : objects) {
            // A spike's own start puts it on the standard layer after the level's start hook.
            const float z = dynamic_cast<const Spike*>(object.Get()) ? 0.0f : layer.z;
            EXPECT_FLOAT_EQ(object->GetZOrder(), z) << layer.name << " " << object->GetClassName();
            if (const Collision2D::DynamicObject* collision = object->GetCollisionObject()) {
                EXPECT_EQ(collision->GetZCollision(), 1) << layer.name;
                EXPECT_TRUE(collision->GetCanCollid(0)) << layer.name;
            }
        }
    }

    // The column waits, with its start step.
    EXPECT_FALSE(level.IsWallRunning());
    EXPECT_FLOAT_EQ(level.GetWallStep(), 2.0f);
    EXPECT_EQ(level.GetWallSpikeCount(), Named("VSpikes1").size());
    EXPECT_EQ(level.GetWallBlockCount(), Named("BlockWall1").size());
    const std::vector<float> spikesHome = XsOf("VSpikes1");
    const std::vector<float> blocksHome = XsOf("BlockWall1");
    for (float x : spikesHome) ASSERT_FLOAT_EQ(x, -1154.0f);
    for (float x : blocksHome) ASSERT_FLOAT_EQ(x, -1172.0f);

    // What the objects were handed.
    EXPECT_FLOAT_EQ(game.Plate().pressTime, 0.7f);
    const Gates& gate = Get<Gates>("PressGate1");
    EXPECT_EQ(gate.step, Math::Vector2D(0.0f, 5.5f));
    EXPECT_FLOAT_EQ(gate.lift, 150.0f);
    EXPECT_EQ(std::string(gate.switchName.c_str()), "PressSwitch1");
    EXPECT_EQ(gate.openPosition, Math::Vector2D(-652.0f, -333.0f)) << "closed at -483, raised 150";
    for (const auto& object : Named("Spring1")) {
        const auto& spring = dynamic_cast<const Spring&>(*object);
        EXPECT_FLOAT_EQ(spring.power, 50.0f);
        EXPECT_FLOAT_EQ(spring.angle, 0.0f);
    }
    EXPECT_EQ(Get<Cloud>("Cloud").signPositions.size(), 1u);
    for (const char* name : {"HMP1", "HMP2"}) {
        const auto& platform = Get<MovingPlatform>(name);
        EXPECT_EQ(platform.step, Math::Vector2D(4.0f, 0.0f)) << name;
        EXPECT_EQ(platform.farEnd, platform.GetStartPosition() + Math::Vector2D(510.0f, 0.0f)) << name;
        EXPECT_FALSE(platform.moving) << name;
    }
    const auto& pad = Get<TeleportPlatform>("TeleportPlatform1");
    EXPECT_EQ(pad.destination, Math::Vector2D(14312.0f, 1730.0f)) << "straight up from the pad";
    EXPECT_FLOAT_EQ(pad.fadeTime, 1.4f);
    EXPECT_FLOAT_EQ(pad.cameraStep, 8.0f);
    EXPECT_EQ(Star::GetTotal(), 0);
    for (const auto& object : Named("Star")) EXPECT_EQ(dynamic_cast<const Star&>(*object).value, 1);
    EXPECT_EQ(level.GetCheckpointCount(), static_cast<int32_t>(Named("Checkpoint").size()));
    EXPECT_EQ(level.GetCrateRecordCount(), Named("Crate").size());

    // The card of the seventh day.
    const Wendle& wendle = game.Harness().GetGame();
    EXPECT_EQ(Get<Ludora::Sprite>("dayLabel1").GetCurrentFrameIndex(), 6u);
    EXPECT_EQ(std::string(Get<Ludora::Text>("devScore").GetText().c_str()), "95000");
    EXPECT_EQ(Get<Ludora::Text>("devTime").GetText(), FormatTime(wendle.devTimes[6]));
    EXPECT_EQ(Get<Ludora::GameObject>("RunningStamina").GetPosition(), Math::Point2D(-420.0f, 325.0f));
    EXPECT_EQ(Get<Ludora::GameObject>("WingedStaminaEmpty").GetPosition(), Math::Point2D(-335.0f, 245.0f));
    EXPECT_FALSE(Get<Ludora::GameObject>("HowPage").GetVisible());

    // In play the column waits for the plate.
    game.Play();
    game.Step(20);
    EXPECT_TRUE(Get<Checkpoint>("Checkpoint").reached) << "the first flag counts as reached";
    EXPECT_FALSE(level.IsWallRunning());
    ExpectXs(XsOf("VSpikes1"), spikesHome, "spikes before the press");

    // ---- The press sets it going from the next update, at the pace of the player's place.
    const auto pressAndRun = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(game.WalkOntoThePlate());
        ASSERT_TRUE(game.StepUntil([&] { return level.IsWallRunning(); }, 2));
        ExpectXs(XsOf("VSpikes1"), spikesHome, "spikes as the column starts");
        for (int frame = 0; frame < 3; ++frame) {
            const std::vector<float> spikes = XsOf("VSpikes1");
            const std::vector<float> blocks = XsOf("BlockWall1");
            const float step = Level7::WallStep(LevelValues::kLevel7WallColumn, spikes.front(),
                                                game.Player().GetPositionX());
            ASSERT_FLOAT_EQ(step, 3.2f) << "beside the plate, less than 800 ahead";
            game.Step();
            ExpectXs(XsOf("VSpikes1"), Shifted(spikes, step), "spikes");
            ExpectXs(XsOf("BlockWall1"), Shifted(blocks, step), "blocks, by the spikes' step");
            EXPECT_FLOAT_EQ(level.GetWallStep(), step);
        }
    };
    pressAndRun("the first press");

    // ---- A respawn at the first checkpoint: the column home and stopped, the plate off.
    ASSERT_TRUE(game.Die(1));
    ExpectXs(XsOf("VSpikes1"), spikesHome, "spikes home");
    ExpectXs(XsOf("BlockWall1"), blocksHome, "blocks home");
    EXPECT_FALSE(game.Plate().on);
    EXPECT_FLOAT_EQ(PressSwitch::GetCountdown(), 0.0f);
    EXPECT_FALSE(level.IsWallRunning());
    game.Step(30);
    ExpectXs(XsOf("VSpikes1"), spikesHome, "still home until the next press");
    pressAndRun("the press after the respawn");

    // ---- Far ahead of the column it catches up at 7 an update.
    const Math::Point2D flag = Named("Checkpoint")[1]->GetPosition();
    Put(game.Player(), flag.x + 10.0f, flag.y + 5.0f);
    game.Step();
    ASSERT_EQ(level.GetCurrentCheckpoint(), 1);
    {
        const std::vector<float> spikes = XsOf("VSpikes1");
        game.Step();
        ExpectXs(XsOf("VSpikes1"), Shifted(spikes, 7.0f), "catching up");
    }

    // ---- A respawn at a later checkpoint: the column just behind the player, still running, and
    // the smashed crate back.
    const size_t crates = LiveNamed("Crate");
    Get<Crate>("Crate").Destroy();
    game.Step();
    ASSERT_EQ(LiveNamed("Crate"), crates - 1);
    ASSERT_TRUE(game.Die(2));
    EXPECT_FLOAT_EQ(game.Player().GetPositionX(), flag.x);
    EXPECT_TRUE(level.IsWallRunning());
    // Put 750 and 768 behind, then moved on by this frame's update.
    const float step = Level7::WallStep(LevelValues::kLevel7WallColumn, flag.x - 750.0f, flag.x);
    EXPECT_FLOAT_EQ(step, 3.2f);
    ExpectXs(XsOf("VSpikes1"), std::vector<float>(spikesHome.size(), flag.x - 750.0f + step), "spikes");
    ExpectXs(XsOf("BlockWall1"), std::vector<float>(blocksHome.size(), flag.x - 768.0f + step), "blocks");
    game.Step(2);
    EXPECT_EQ(LiveNamed("Crate"), crates);
    EXPECT_EQ(level.GetDeaths(), 2);
    EXPECT_FALSE(IsError(TitleOf(game.Harness()))) << TitleOf(game.Harness());
}

// ---- A small level of the tests' own with the last level's class

ObjectRow Row(const char* className, int32_t typeId, const char* name, float x, float y,
              BuilderForm form = BuilderForm::A) {
    return {.builder = "CreateLevel7Test_Object", .form = form, .className = className, .typeId = typeId,
            .name = name, .x = x, .y = y, .play = true, .loop = true, .collisionType = 1, .updateOnIdle = true};
}

// Everything the level's start looks for; the plate may be a switch of another kind under its name
// (which the gate takes as its switch, so that only the level reports it), and the gate may be left out.
std::vector<ObjectRow> Rows(bool plateOfAnotherKind, bool withGate) {
    std::vector<ObjectRow> rows = {
        Row("Checkpoint", 88, "Checkpoint", 0.0f, 80.0f, BuilderForm::B),
        Row("Portal", 44, "Portal", 1000.0f, 60.0f),
        Row("Cloud", 61, "Cloud", 0.0f, 600.0f, BuilderForm::B),
        Row("Ludora::Sprite", 108, "Sign1", 0.0f, 600.0f, BuilderForm::B),
        Row("HMP", 84, "HMP1", -400.0f, 300.0f),
        Row("HMP", 84, "HMP2", -600.0f, 300.0f),
        Row("TeleportPlatform", 87, "TeleportPlatform1", 600.0f, 27.0f),
        plateOfAnotherKind ? Row("Switch", 91, "PressSwitch1", 300.0f, 26.0f)
                           : Row("PressSwitch", 85, "PressSwitch1", 300.0f, 25.0f),
    };
    if (withGate) rows.push_back(Row("Gates", 86, "PressGate1", 400.0f, 800.0f));
    return rows;
}

TEST(Level7Test, AMissingPlateOrGateIsReported) {
    const struct {
        bool plateOfAnotherKind;
        bool withGate;
        const char* atStart;
        const char* inPlay;
    } cases[] = {
        {true, true, "ERROR level InitPressSwitchGate pressSwitch1", "ERROR level Update pressSwitch1"},
        {false, false, "ERROR level InitPressSwitchGate pressGate1", "ERROR level InitPressSwitchGate pressGate1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atStart);
        const std::vector<ObjectRow> rows = Rows(c.plateOfAnotherKind, c.withGate);
        WendleTesting::SandboxLevel sandbox(rows, "Level7");
        LevelPlan plan = sandbox.GetLevels()[0];
        plan.name = "Level7";
        plan.content[0] = &kLevel7HUD;
        LevelPlan boot = plan;
        boot.name = "Boot";
        boot.levelClass = "Ludora::Level";
        boot.content = {nullptr, nullptr, nullptr};
        const std::vector<LevelPlan> plans = {boot, plan};
        WendleTesting::HarnessOptions options;
        options.dt = kDt;
        options.levels = plans;
        GameHarness harness(options);
        harness.Step();
        harness.GetGame().currentLevel = 7;
        harness.GetGame().nextLevel = "Level7";
        // The frame that builds the level runs its start hook; its objects start on the next.
        ASSERT_TRUE(harness.StepUntil([&] { return dynamic_cast<Level7*>(harness.GetLevel()); }, 100));
        EXPECT_EQ(TitleOf(harness), c.atStart);
        harness.Step();
        auto& level = dynamic_cast<Level7&>(*harness.GetLevel());
        harness.Tap(Input::Key_Return);
        ASSERT_TRUE(harness.StepUntil([&] { return level.GetStateName() == "LEVELUDPATE"; }, 60));
        harness.Step(5);
        EXPECT_EQ(TitleOf(harness), c.inPlay);
        EXPECT_FALSE(level.IsWallRunning());
    }
}

}  // namespace
