// The level class of levels 1 to 6 in a small level of the tests' own: the full heads-up display of a
// game level over the player sandbox's floor, with checkpoints, crates, stars, crumbling platforms and
// a portal beside it, reached through the game's own road (the machine's loading state) at 0.02 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "game/world/Wendle_Checkpoint.h"
#include "game/world/Wendle_Crate.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_Portal.h"
#include "game/world/Wendle_Star.h"
#include "game/world/Wendle_SwitchPerma.h"
#include "game/world/Wendle_TempPlatform.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/levels/logic/Wendle_LevelCommon.h"
#include "game/testing/Wendle_PlayerSandbox.h"
#include "game/testing/Wendle_ScreenChecks.h"
#include "game/tests/Wendle_LevelTesting.h"
#include "game/tests/Wendle_WorldObjectTesting.h"

namespace {

using WendleTesting::GameHarness;
using WendleTesting::SandboxLevel;
using LevelTesting::CountNamed;
using LevelTesting::PositionsOf;
using WorldTesting::Get;
using WorldTesting::Put;
using WorldTesting::SoundLog;

constexpr float kDt = 0.02f;

ObjectRow Row(const char* className, int32_t typeId, const char* name, float x, float y,
              BuilderForm form = BuilderForm::B) {
    return {.builder = "CreateLevelTest_Object", .form = form, .className = className, .typeId = typeId, .name = name,
            .x = x, .y = y, .play = true, .loop = true, .collisionType = 1, .updateOnIdle = true};
}

const ObjectRow kRows[] = {
    Row("Checkpoint", 88, "Checkpoint", 0.0f, 80.0f),
    Row("Checkpoint", 88, "Checkpoint", 300.0f, 80.0f),
    Row("Checkpoint", 88, "Checkpoint", 600.0f, 80.0f),
    Row("Crate", 40, "Crate", -300.0f, 25.0f),
    Row("Crate", 40, "Crate", -450.0f, 25.0f),
    Row("Star", 41, "Star", -600.0f, 400.0f),
    Row("Star", 41, "Star", -650.0f, 400.0f),
    Row("TempPlatform", 43, "TempPlatform1", -800.0f, 300.0f, BuilderForm::A),
    Row("TempPlatform", 43, "TempPlatform1", -1000.0f, 300.0f, BuilderForm::A),
    Row("Portal", 44, "Portal", 1000.0f, 60.0f),
};

// The test level, named as the game's first level so that the game's machine heads for it, and an
// empty level the game starts in.
class LevelGame {
public:
    explicit LevelGame(int32_t levelNumber = 1, std::span<const ObjectRow> rows = kRows,
                       const LayerContent& hud = kLevel4HUD)
        : m_sandbox(rows, "Level1") {
        LevelPlan level = m_sandbox.GetLevels()[0];
        level.name = "Level1";
        level.content[0] = &hud;
        LevelPlan boot = level;
        boot.name = "Boot";
        boot.levelClass = "Ludora::Level";
        boot.content = {nullptr, nullptr, nullptr};
        m_plans = {boot, level};
        WendleTesting::HarnessOptions options;
        options.dt = kDt;
        options.levels = m_plans;
        m_harness = std::make_unique<GameHarness>(options);
        m_harness->Step();
        GetGame().currentLevel = levelNumber;
        GetGame().nextLevel = "Level1";
        // The boot level's camera finds no player and says so in the title every frame: cleared until
        // the switch, so that the title at start is what the level's start hook left.
        const auto built = [this] {
            if (m_harness->GetLevelIndex() == 1) return true;
            m_harness->GetGame().SetTitle("Vyx");
            return false;
        };
        if (!m_harness->StepUntil(built, 100)) throw std::runtime_error("the test level was not built");
        m_titleAtStart = m_harness->GetTitle().c_str();
        Step();  // the objects start
    }

    // The window title as the level's start hook left it.
    const std::string& TitleAtStart() const { return m_titleAtStart; }
    std::string Title() const { return m_harness->GetTitle().c_str(); }

    GameHarness& Harness() const { return *m_harness; }
    Wendle& GetGame() const { return m_harness->GetGame(); }
    LevelCommon& Level() const {
        auto* level = dynamic_cast<LevelCommon*>(m_harness->GetLevel());
        if (!level) throw std::runtime_error("not a level of the level class");
        return *level;
    }
    PlayerClass& Player() const { return Get<PlayerClass>("Player"); }
    std::string State() const { return Level().GetStateName().c_str(); }
    void Step(int frames = 1) { m_harness->Step(frames); }
    bool StepUntilState(const char* state, int maxFrames) {
        return m_harness->StepUntil([&] { return State() == state; }, maxFrames);
    }
    void Tap(int32_t key) { m_harness->Tap(key); }
    // Return on the start card, then until play.
    void Play() {
        Tap(Input::Key_Return);
        if (!StepUntilState("LEVELUDPATE", 60)) throw std::runtime_error("no play");
    }

private:
    SandboxLevel m_sandbox;
    std::vector<LevelPlan> m_plans;
    std::unique_ptr<GameHarness> m_harness;
    std::string m_titleAtStart;
};

std::string TextOf(const char* name) { return Get<Ludora::Text>(name).GetText().c_str(); }
uint32_t FrameOf(const char* name) { return Get<Ludora::Sprite>(name).GetCurrentFrameIndex(); }

// ---- Without a game

TEST(Level1RecordsTest, BestScoreAndTimeAndUnlocking) {
    struct Case {
        LevelCommon::Records before;
        int32_t level;
        int32_t score;
        float time;
        LevelCommon::Records after;
    } cases[] = {
        {{0, 0.0f, 0}, 1, 12000, 80.0f, {12000, 80.0f, 2}},   // first finish
        {{12000, 80.0f, 2}, 1, 15000, 95.0f, {15000, 95.0f, 2}},  // better score, slower
        {{15000, 95.0f, 2}, 1, 15000, 90.0f, {15000, 90.0f, 2}},  // same score, faster
        {{15000, 90.0f, 2}, 1, 14000, 60.0f, {15000, 90.0f, 2}},  // lower score, faster: kept
        {{15000, 90.0f, 2}, 1, 15000, 95.0f, {15000, 90.0f, 2}},  // same score, slower: kept
        {{0, 0.0f, 0}, 1, 0, 30.0f, {0, 30.0f, 2}},               // a first finish without a star counts
        {{100, 50.0f, 7}, 7, 500, 40.0f, {500, 40.0f, 7}},        // the last level unlocks nothing more
        {{100, 50.0f, 5}, 2, 0, 40.0f, {100, 50.0f, 5}},          // replaying an early level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " time " << c.time);
        const LevelCommon::Records after = LevelCommon::Record(c.before, c.level, c.score, c.time);
        EXPECT_EQ(after.bestScore, c.after.bestScore);
        EXPECT_EQ(after.bestTime, c.after.bestTime);
        EXPECT_EQ(after.levelsUnlocked, c.after.levelsUnlocked);
    }
}

TEST(Level1RecordsTest, GradeFromTheTimeAgainstTheDevelopersTime) {
    const struct {
        float time;
        float devTime;
        int32_t grade;
    } cases[] = {{71.0f, 71.31f, 0}, {71.31f, 71.31f, 0}, {80.0f, 71.31f, 1}, {100.0f, 71.31f, 3},
                 {142.62f, 71.31f, 5}, {150.0f, 71.31f, 6}, {500.0f, 0.0f, 0},
                 // Each limit met exactly: 1.15, 1.3, 1.5, 1.75 and 2 times the developers' time.
                 {115.0f, 100.0f, 1}, {130.0f, 100.0f, 2}, {150.0f, 100.0f, 3}, {175.0f, 100.0f, 4},
                 {200.0f, 100.0f, 5},
                 // And just past each.
                 {115.1f, 100.0f, 2}, {130.1f, 100.0f, 3}, {150.1f, 100.0f, 4}, {175.1f, 100.0f, 5},
                 {200.1f, 100.0f, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelCommon::Grade(c.time, c.devTime), c.grade) << c.time << " against " << c.devTime;
}

TEST(Level1CheckpointTest, OnlyBeyondTheFlagAndLevelWithIt) {
    const struct {
        float x, y;
        bool reached;
    } cases[] = {{1000.5f, 99.9f, true}, {1000.0f, 0.0f, false}, {1200.0f, 100.0f, false},
                 {1200.0f, -99.99f, true}, {1200.0f, -100.0f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelCommon::Reaches({c.x, c.y}, {1000.0f, 0.0f}), c.reached) << c.x << ", " << c.y;
}

// ---- In the game

// A checkpoint destroyed in play is seen as gone, never read: the next one missing is reported and
// never reached, and a respawn whose checkpoint is gone is reported and waits.
TEST(Level1Test, ADestroyedCheckpointIsReportedAndNotRead) {
    LevelGame game;
    game.Play();
    LevelCommon& level = game.Level();
    const std::vector<Checkpoint*> flags = LevelTesting::LiveOf<Checkpoint>("Checkpoint");
    ASSERT_EQ(flags.size(), 3u);
    flags[1]->Destroy();
    game.Step(2);  // gone from its layer
    EXPECT_EQ(CountNamed("Checkpoint"), 2u);
    Put(game.Player(), 350.0f, 47.0f);
    game.Step(2);
    EXPECT_EQ(game.Title(), "Error lvl UpdateChkPts() flag");
    EXPECT_EQ(level.GetCurrentCheckpoint(), 0) << "the flag that is gone is not reached";

    // The first flag is still there: a death puts the player back at it.
    game.Player().PlayerSetDead();
    ASSERT_TRUE(game.Harness().StepUntil([&] { return level.GetDeaths() == 1; }, 200));
    EXPECT_FLOAT_EQ(game.Player().GetPositionX(), 0.0f);
    game.Step(30);

    flags[0]->Destroy();
    game.Step(2);
    game.Player().PlayerSetDead();
    ASSERT_TRUE(game.Harness().StepUntil([&] { return game.Player().IsRespawnPending(); }, 200));
    game.Step(5);
    EXPECT_EQ(game.Title(), "ERROR lvl CheckRstPlayer() flag");
    EXPECT_EQ(level.GetDeaths(), 1) << "no checkpoint to go back to";
    EXPECT_TRUE(game.Player().IsRespawnPending());
}

// The rows Level1's start looks for (its checkpoint, portal, cloud with its eleven signs, plates,
// gates, moving platform and teleport pad), with or without its first permanent lever.
std::vector<ObjectRow> Level1StartRows(bool withFirstLever) {
    static const char* const kSigns[] = {"Sign1", "Sign2", "Sign3", "Sign4",  "Sign5", "Sign6",
                                         "Sign7", "Sign8", "Sign9", "Sign10", "Sign11"};
    std::vector<ObjectRow> rows = {
        Row("Checkpoint", 88, "Checkpoint", 0.0f, 80.0f),
        Row("Portal", 44, "Portal", 1000.0f, 60.0f),
        Row("Cloud", 61, "Cloud", 0.0f, 600.0f),
        Row("PressSwitch", 85, "PressSwitch1", 300.0f, 25.0f, BuilderForm::A),
        Row("PressSwitch", 85, "PressSwitch3", 500.0f, 25.0f, BuilderForm::A),
        Row("Gates", 86, "PressGate1", 400.0f, 800.0f, BuilderForm::A),
        Row("Gates", 86, "PressGate2", 600.0f, 800.0f, BuilderForm::A),
        Row("Gates", 86, "PressGate3", 700.0f, 800.0f, BuilderForm::A),
        Row("HMP", 84, "HMP1", -400.0f, 300.0f, BuilderForm::A),
        Row("TeleportPlatform", 87, "TeleportPlatform1", 800.0f, 27.0f, BuilderForm::A),
        Row("SwitchPerma", 91, "SwitchPerma2", -200.0f, 40.0f, BuilderForm::A),
    };
    for (const char* sign : kSigns) rows.push_back(Row("Ludora::Sprite", 108, sign, 0.0f, 600.0f));
    if (withFirstLever) rows.push_back(Row("SwitchPerma", 91, "SwitchPerma1", -100.0f, 40.0f, BuilderForm::A));
    return rows;
}

TEST(Level1Test, AMissingFirstPermanentLeverIsReported) {
    for (const bool withFirstLever : {true, false}) {
        SCOPED_TRACE(withFirstLever ? "with the lever" : "without the lever");
        const std::vector<ObjectRow> rows = Level1StartRows(withFirstLever);
        LevelGame game(1, rows);
        if (withFirstLever) {
            EXPECT_EQ(game.TitleAtStart(), "Vyx") << "the level finds everything it looks for";
        } else {
            EXPECT_EQ(game.TitleAtStart(), "ERROR level InitSwitchPerma SwitchPerma1");
            EXPECT_EQ(Get<SwitchPerma>("SwitchPerma2").group, 3) << "the other levers get their group all the same";
        }
    }
}

// One game for the whole life of a level: its start, play, deaths and resets, the portal and the
// score screen.
TEST(Level1Test, StartPlayRespawnAndTheScoreScreen) {
    LevelGame game;
    LevelCommon& level = game.Level();
    EXPECT_EQ(game.State(), "LEVELSTART");
    EXPECT_TRUE(game.Player().paused);
    EXPECT_TRUE(Get<TempPlatform>("TempPlatform1").GetPaused()) << "the level pauses its mechanisms on the card";
    EXPECT_TRUE(Get<Portal>("Portal").GetPaused());
    EXPECT_EQ(level.GetCheckpointCount(), 3);
    EXPECT_TRUE(Get<Checkpoint>("Checkpoint").reached) << "the first flag, marked before its own start hook ran";
    EXPECT_TRUE(Get<Checkpoint>("Checkpoint").IsPlaying()) << "and waving on the start card";
    EXPECT_EQ(level.GetCrateRecordCount(), 2u);
    EXPECT_EQ(level.GetGroupRecord(0).size(), 2u);
    EXPECT_EQ(level.GetGroupRecord(1).size(), 2u) << "group 1 is the first group too";
    EXPECT_FLOAT_EQ(Get<TempPlatform>("TempPlatform1").delay, 0.45f);

    // The heads-up display as the level starts it.
    const struct {
        const char* name;
        bool visible;
        float z;
    } rows[] = {{"HowLock1", false, 0.8f},        {"optControlsTxt", false, 0.8f}, {"PauseScreen", false, 0.5f},
                {"QuitT", false, 0.6f},           {"OptionsPage", false, 0.7f},    {"HowPage", false, 0.7f},
                {"scoreScreen", false, 0.2f},     {"gradeLabel", false, 0.3f},     {"StarsText", false, 0.3f},
                {"LoadingScreenLvl", true, 0.0f}, {"anyKeyLabel", true, 0.1f},     {"devTime", true, 0.1f},
                {"Face", true, -0.1f},            {"IconBackground", true, -0.2f}, {"HeavyStaminaEmpty", true, 0.0f}};
    for (const auto& row : rows) {
        const auto& object = Get<Ludora::GameObject>(row.name);
        EXPECT_EQ(object.GetVisible(), row.visible) << row.name;
        EXPECT_FLOAT_EQ(object.GetZOrder(), row.z) << row.name;
    }
    EXPECT_FLOAT_EQ(Get<Ludora::Sprite>("BlackScreen").GetOpacity(), 0.0f);
    EXPECT_FALSE(Get<Ludora::Text>("CheckpointDisplay").GetVisible());
    EXPECT_EQ(TextOf("personalHighscore"), "0");
    EXPECT_EQ(TextOf("personalTiming"), "0:00");
    EXPECT_EQ(TextOf("devScore"), "49000");
    EXPECT_EQ(TextOf("devTime"), "71:30");
    EXPECT_EQ(FrameOf("dayLabel1"), 0u);
    EXPECT_EQ(FrameOf("optControlsTxt"), 0u);
    const struct {
        const char* name;
        float x, y;
    } places[] = {{"Face", -566.0f, 309.0f},          {"RunningIcon", -236.0f, 294.0f},
                  {"RunningStamina", -420.0f, 325.0f}, {"IceSkateStamina", -420.0f, 285.0f},
                  {"HeavyStamina", -420.0f, 265.0f},   {"WingedStaminaEmpty", -335.0f, 245.0f}};
    for (const auto& place : places) {
        const auto& object = Get<Ludora::GameObject>(place.name);
        EXPECT_EQ(object.GetPosition(), Math::Point2D(place.x, place.y)) << place.name;
    }

    // A key other than Return leaves the card up; Return fades it out over 0.4 s into play.
    game.Tap(Input::Key_Escape);
    game.Step(30);
    EXPECT_EQ(game.State(), "LEVELSTART");
    EXPECT_TRUE(game.Player().paused) << "paused again after its own start hook cleared the flag";
    game.Tap(Input::Key_Return);
    int frames = 0;
    while (game.State() == "LEVELSTART" && frames < 60) {
        game.Step();
        ++frames;
    }
    EXPECT_EQ(game.State(), "LEVELUDPATE");
    // 0.4 s of fading at 0.02 s: the tap's two frames and 18 more bring the card to 0, and the machine
    // leaves on the frame after.
    EXPECT_EQ(frames, 19);
    EXPECT_FLOAT_EQ(Get<Ludora::Sprite>("LoadingScreenLvl").GetOpacity(), 0.0f);
    EXPECT_FALSE(game.Player().paused);
    EXPECT_FALSE(Get<TempPlatform>("TempPlatform1").GetPaused());
    EXPECT_TRUE(Get<Checkpoint>("Checkpoint").reached) << "the first flag counts as reached";

    // The clock, and the score counting up to 500 a star in steps of 10 a frame.
    Star::SetTotal(3);
    const float start = level.GetLevelTime();
    game.Step(50);
    EXPECT_NEAR(level.GetLevelTime() - start, 1.0f, 1e-4f);
    game.Step(100);
    EXPECT_EQ(level.GetShownScore(), 1500);
    EXPECT_EQ(TextOf("ScoreDisplay"), "Score: 1500");
    game.Step(100);
    EXPECT_EQ(level.GetShownScore(), 1500) << "never beyond the stars collected";
    EXPECT_EQ(TextOf("GlobalTime"), "Time: " + std::string(FormatTime(level.GetLevelTime()).c_str()));

    // ---- Checkpoints, death and the world's resets.
    {
        SoundLog sounds;
        // Past the second flag, then the player dies: back at that flag, the world reset.
        Put(game.Player(), 350.0f, 47.0f);
        game.Step(2);
        EXPECT_EQ(level.GetCurrentCheckpoint(), 1);
        EXPECT_EQ(TextOf("CheckpointDisplay"), "Checkpoint: 1");
        EXPECT_EQ(sounds.Count("CheckPoint"), 1);
        game.Step(5);
        EXPECT_EQ(level.GetCurrentCheckpoint(), 1) << "only the next flag is tested";

        const auto crates = PositionsOf("Crate");
        const auto platforms = PositionsOf("TempPlatform1");
        for (int death = 1; death <= 2; ++death) {
            SCOPED_TRACE(testing::Message() << "death " << death);
            // A smashed crate and a fallen platform, each the first of its kind.
            Get<Crate>("Crate").Destroy();
            Get<TempPlatform>("TempPlatform1").Destroy();
            game.Step();
            ASSERT_EQ(CountNamed("Crate"), 1u);
            game.Player().PlayerSetDead();
            ASSERT_TRUE(game.Harness().StepUntil([&] { return level.GetDeaths() == death; }, 200));
            // Put at the flag before this frame's physics step, which lets it fall a little.
            EXPECT_FLOAT_EQ(game.Player().GetPositionX(), 300.0f);
            EXPECT_NEAR(game.Player().GetPositionY(), 80.0f, 3.0f);
            EXPECT_TRUE(game.Player().GetVisible());
            EXPECT_TRUE(game.Player().IsRespawnPending()) << "reset on the next frame";
            game.Step();
            EXPECT_FALSE(game.Player().IsRespawnPending());
            game.Step(30);
            EXPECT_EQ(level.GetDeaths(), death) << "one death counted once";
            EXPECT_EQ(PositionsOf("Crate"), crates) << "one crate per record, the smashed one back";
            EXPECT_EQ(PositionsOf("TempPlatform1"), platforms);
            Ludora::GameObjectList rebuilt;
            Ludora::GetGame()->GetCurrentLevel()->GetGameObjectsByName("TempPlatform1", rebuilt);
            for (const auto& object : rebuilt) {
                if (auto* platform = dynamic_cast<TempPlatform*>(object.Get())) {
                    EXPECT_FLOAT_EQ(platform->delay, 0.45f);
                }
            }
        }
        EXPECT_EQ(sounds.Count("Respawn"), 2);
    }

    // ---- The portal, the score screen and the way back.
    {
        Star::SetTotal(2);
        game.Step(120);
        ASSERT_EQ(level.GetShownScore(), 1500) << "the score shown never goes down";
        Put(game.Player(), 1000.0f, 60.0f);
        ASSERT_TRUE(game.StepUntilState("SCORESCREEN", 400));
        Wendle& wendle = game.GetGame();
        EXPECT_EQ(wendle.bestScores[0], 1500);
        EXPECT_EQ(wendle.bestTimes[0], level.GetLevelTime());
        EXPECT_EQ(wendle.levelsUnlocked, 2);
        const float time = level.GetLevelTime();
        EXPECT_FALSE(Get<Ludora::Sprite>("gradeLabel").GetVisible());

        game.Tap(Input::Key_Return);
        EXPECT_EQ(game.State(), "SCORESCREEN") << "Return counts only once the grade is shown";
        // The screen's first update is the machine's switch; the tap took two more. The grade shows
        // after 0.5 s of fading in (25 updates of 0.02 s) and the four counters of a second each (51
        // updates each: 50 fall just short), and is full after 0.5 s more.
        int updates = 3;
        while (!Get<Ludora::Sprite>("gradeLabel").GetVisible() && updates < 400) {
            game.Step();
            ++updates;
        }
        EXPECT_EQ(updates, 25 + 4 * 51);
        game.Step(24);
        EXPECT_LT(Get<Ludora::Sprite>("gradeLabel").GetOpacity(), 1.0f);
        game.Step();
        EXPECT_EQ(Get<Ludora::Sprite>("gradeLabel").GetOpacity(), 1.0f);
        EXPECT_EQ(FrameOf("gradeLabel"), static_cast<uint32_t>(LevelCommon::Grade(time, 71.31f)));
        EXPECT_EQ(TextOf("TimeText"), std::string(FormatTime(time).c_str()));
        EXPECT_EQ(TextOf("StarsText"), "3");
        EXPECT_EQ(TextOf("DeathText"), "2");
        EXPECT_EQ(TextOf("ScoreText"), "1500");
        EXPECT_EQ(level.GetLevelTime(), time) << "the clock stops with play";
        game.Tap(Input::Key_Return);
        EXPECT_EQ(game.State(), "FADEOUTLEVEL");
        int frames = 0;
        while (wendle.nextLevel != "InteractiveMenu" && frames < 60) {
            game.Step();
            ++frames;
        }
        // 0.5 s of closing fade: Return's frame, the tap's second and 23 more.
        EXPECT_EQ(frames, 23);
        EXPECT_EQ(wendle.currentLevel, 0);
    }
}

// Each level's heads-up display: from the card on, the play texts show their start values (never their
// tables' first texts), and the longest values they can hold (a six-digit score, 999:99) end inside
// the window.
TEST(Level1Test, PlayTextsShowTheirValuesFromTheCardAndTheirLongestFitTheWindow) {
    const LayerContent* huds[] = {&kLevel1HUD, &kLevel2HUD, &kLevel3HUD, &kLevel4HUD,
                                  &kLevel5HUD, &kLevel6HUD, &kLevel7HUD};
    for (size_t i = 0; i < std::size(huds); ++i) {
        SCOPED_TRACE(testing::Message() << "the heads-up display of Level" << i + 1);
        LevelGame game(1, kRows, *huds[i]);
        EXPECT_EQ(TextOf("GlobalTime"), "Time: 0:00");
        EXPECT_EQ(TextOf("ScoreDisplay"), "Score: 0");
        EXPECT_EQ(TextOf("CheckpointDisplay"), "Checkpoint: 0");
        const struct {
            const char* name;
            const char* longest;
        } texts[] = {{"GlobalTime", "Time: 999:99"}, {"ScoreDisplay", "Score: 999999"},
                     {"CheckpointDisplay", "Checkpoint: 99"}};
        for (const auto& text : texts) {
            auto& shown = Get<Ludora::Text>(text.name);
            shown.SetText(text.longest);
            shown.SetVisible(true);
        }
        game.Step();
        const Ludora::Game& engine = *Ludora::GetGame();
        for (const std::string& fault : WendleTesting::ScreenChecks::HudTextsOutside(
                 game.Level(), engine.GetResolutionWidth(), engine.GetResolutionHeight()))
            ADD_FAILURE() << fault;
    }
}

// The score screen with the longest values its counters can show: no text or the grade's medallion
// lies on another, and "Press ENTER" never blinks out of sight.
TEST(Level1Test, ScoreScreenHoldsItsLongestValuesApartAndItsPromptInSight) {
    LevelGame game;
    game.Play();
    Put(game.Player(), 1000.0f, 60.0f);
    ASSERT_TRUE(game.StepUntilState("SCORESCREEN", 400));
    game.Step(270);
    ASSERT_FLOAT_EQ(Get<Ludora::Sprite>("gradeLabel").GetOpacity(), 1.0f);
    const struct {
        const char* name;
        const char* longest;
    } values[] = {{"TimeText", "999:99"}, {"StarsText", "999"}, {"DeathText", "999"}, {"ScoreText", "999999"}};
    for (const auto& value : values) Get<Ludora::Text>(value.name).SetText(value.longest);
    game.Step();
    constexpr const char* kShown[] = {"dayLabel",   "timeLabel",  "TimeText",  "starsLabel", "StarsText",  "deathLabel",
                                      "DeathText",  "scoreLabel", "ScoreText", "gradeLabel", "anyKeyLabel"};
    const Ludora::Game& engine = *Ludora::GetGame();
    for (const std::string& fault : WendleTesting::ScreenChecks::Overlapping(kShown, engine.GetResolutionWidth(),
                                                                             engine.GetResolutionHeight()))
        ADD_FAILURE() << fault;
    float dimmest = 1.0f;
    for (int frame = 0; frame < 100; ++frame) {
        game.Step();
        dimmest = std::min(dimmest, Get<Ludora::Sprite>("anyKeyLabel").GetOpacity());
    }
    EXPECT_GE(dimmest, 0.4f);
}

TEST(Level1Test, PauseMenuWrapsPagesAndTheTwoWaysOut) {
    LevelGame game;
    game.Play();
    game.Step(10);
    const float before = game.Level().GetLevelTime();
    game.Tap(Input::Key_Escape);
    // 0.3 s of dimming to 0.9 at 0.02 s: Escape's frame, the tap's second and 12 more; the menu on
    // the frame after.
    int dimming = 0;
    ASSERT_TRUE(game.Harness().StepUntil([&] { return ++dimming, game.State() == "PAUSERESUME"; }, 40));
    EXPECT_EQ(dimming, 13);
    EXPECT_NEAR(Get<Ludora::Sprite>("BlackScreen").GetOpacity(), 0.9f, 1e-5f);
    EXPECT_TRUE(Get<Ludora::Sprite>("PauseScreen").GetVisible());
    EXPECT_EQ(FrameOf("ResumeT"), 1u);
    EXPECT_TRUE(game.Player().paused);

    const struct {
        int32_t key;
        const char* state;
        const char* lit;  // the menu title lit, or the page shown
    } steps[] = {
        {Input::Key_Down, "RESTART", "RestartT"},   {Input::Key_Down, "OPTIONS", "OptionsT"},
        {Input::Key_Down, "HOW", "HowT"},           {Input::Key_Down, "QUIT", "QuitT"},
        {Input::Key_Down, "PAUSERESUME", "ResumeT"}, {Input::Key_Up, "QUIT", "QuitT"},
        {Input::Key_Up, "HOW", "HowT"},             {Input::Key_Return, "HOWSCREEN", "HowPage"},
        {Input::Key_Escape, "HOW", "HowT"},         {Input::Key_Up, "OPTIONS", "OptionsT"},
        {Input::Key_Return, "CONTROLS", "OptionsPage"}, {Input::Key_Return, "JUMPC", "arrowControls"},
        {Input::Key_Escape, "CONTROLS", "OptionsPage"}, {Input::Key_Down, "MUTE", "OptionsPage"},
        {Input::Key_Escape, "OPTIONS", "OptionsT"},
    };
    for (const auto& step : steps) {
        game.Tap(step.key);
        // The pages settle an edit a frame after its key; the machine follows them a frame later.
        game.StepUntilState(step.state, 2);
        ASSERT_EQ(game.State(), step.state);
        const auto& lit = Get<Ludora::Sprite>(step.lit);
        if (!std::string(step.lit).ends_with("T")) EXPECT_TRUE(lit.GetVisible()) << step.state;
        else EXPECT_EQ(lit.GetCurrentFrameIndex(), 1u) << step.state;
    }
    EXPECT_FALSE(Get<Ludora::Sprite>("HowPage").GetVisible()) << "hidden again on the way back";
    game.Tap(Input::Key_Escape);
    ASSERT_TRUE(game.StepUntilState("LEVELUDPATE", 40));
    EXPECT_FALSE(Get<Ludora::Sprite>("BlackScreen").GetVisible());
    EXPECT_FALSE(Get<Ludora::Sprite>("QuitT").GetVisible());
    EXPECT_NEAR(game.Level().GetLevelTime(), before + kDt, 1e-5f) << "the clock stood still in the pause";

    // The console: Escape closes it without pausing; a typed word is tried on Return.
    game.Tap(CheatConsole::kConsoleKey);
    ASSERT_TRUE(game.Level().GetConsole().IsOpen());
    game.Tap(Input::Key_Escape);
    EXPECT_FALSE(game.Level().GetConsole().IsOpen());
    EXPECT_EQ(game.State(), "LEVELUDPATE") << "Escape went to the console";
    game.Tap(CheatConsole::kConsoleKey);
    for (int32_t key : {56, 61, 57}) game.Tap(key);  // d, i, e
    EXPECT_EQ(std::string(game.Level().GetConsole().GetLine().c_str()), "die");
    game.Tap(Input::Key_Return);
    ASSERT_TRUE(game.Harness().StepUntil([&] { return game.Level().GetDeaths() == 1; }, 200)) << "the word kills";

    // Restart: after the closing fade the game rebuilds the level.
    game.Tap(Input::Key_Escape);
    ASSERT_TRUE(game.StepUntilState("PAUSERESUME", 40));
    game.Tap(Input::Key_Down);
    game.Tap(Input::Key_Return);
    EXPECT_EQ(game.State(), "FADEOUTLEVEL");
    const auto& gameSM = game.GetGame().GetGameSM();
    ASSERT_TRUE(game.Harness().StepUntil([&] { return game.GetGame().restart; }, 40));
    ASSERT_TRUE(game.Harness().StepUntil([&] { return gameSM.GetCurrentStateName() == "LOADING"; }, 5));
    ASSERT_TRUE(game.Harness().StepUntil([&] { return gameSM.GetCurrentStateName() == "LEVEL1"; }, 40));
    game.Step(2);
    EXPECT_EQ(game.State(), "LEVELSTART");
    EXPECT_EQ(game.GetGame().GetGameSM().GetCurrentStateName(), "LEVEL1");
    EXPECT_FALSE(game.GetGame().restart);

    // Quit: the way back to the hub, nothing recorded.
    game.Play();
    game.Tap(Input::Key_Escape);
    ASSERT_TRUE(game.StepUntilState("PAUSERESUME", 40));
    game.Tap(Input::Key_Up);
    game.Tap(Input::Key_Return);
    ASSERT_TRUE(game.Harness().StepUntil([&] { return game.GetGame().nextLevel == "InteractiveMenu"; }, 40));
    EXPECT_EQ(game.GetGame().currentLevel, 0);
    EXPECT_EQ(game.GetGame().bestScores[0], 0);
    EXPECT_EQ(game.GetGame().bestTimes[0], 0.0f);
    EXPECT_EQ(game.GetGame().levelsUnlocked, 0);
}

}  // namespace
