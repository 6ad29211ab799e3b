// The level classes of the intro, the jump choice and the loading screen, the two text classes, and
// the game's road from its start to the jump choice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Core_ClassRegistry.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/Wendle_PlayerFacts.h"
#include "game/Wendle_ProgressFile.h"
#include "game/levels/logic/Wendle_ChooseJump.h"
#include "game/levels/logic/Wendle_Intro.h"
#include "game/levels/logic/Wendle_LevelCommon.h"
#include "game/levels/logic/Wendle_LoadingScreen.h"
#include "game/levels/logic/Wendle_TypingText.h"
#include "game/levels/logic/Wendle_VelocityXDisplay.h"
#include "game/testing/Wendle_GameHarness.h"

namespace {

using WendleTesting::GameHarness;
using WendleTesting::HarnessOptions;

// Steps the game frame by frame through a harness and reads back what changed: the level in place,
// the game's nextLevel, currentLevel and jumpKey, and the opacity, frame and text of named
// objects. The pure functions are tried first on tables, then the real road is walked, then single
// levels are built from reduced object rows. Level plans and options must be filled in before a
// harness is constructed, and only one harness may live at a time. The values of this enum are
// positions in GameLevels(), used both to compare with GetLevelIndex() and to pick or replace a
// plan.
enum Level : unsigned { kIntro = 0, kChooseJump = 1, kMenu = 2, kLoading = 10 };

TEST(LevelLogicTest, ClassesAreRegisteredUnderTheirNames) {
    for (const char* name : {"ChooseJump", "Intro", "LoadingScreen", "TypingText", "VelocityXDisplay"}) {
        const Core::SmartPointer<Core::Object> object(ClassRegistry::GetInstance().CreateObject(name));
        ASSERT_TRUE(object) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
    // A second lookup, separate from the registry above: the display must also be known to the
    // builder as a text class, which creating it by name would not reveal.
    EXPECT_NE(BuilderClasses::FindText("VelocityXDisplay"), nullptr);
}

// Hundredths are cut off, not rounded, and padded to two digits; seconds are not split into
// minutes. The float nearest 71.31 lies just below it, so it reads "71:30", and 69.1f, just below
// 69.1, reads "69:09". 68.93f lies just above and keeps its 93.
TEST(LevelLogicTest, FormatTimeKeepsTwoDecimalsWithAColon) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0.0f, "0:00"},   {5.5f, "5:50"},    {12.5f, "12:50"},  {100.0f, "100:00"},
                 {71.31f, "71:30"}, {69.1f, "69:09"}, {113.81f, "113:80"}, {68.93f, "68:93"}};
    for (const auto& c : cases) EXPECT_EQ(FormatTime(c.seconds), c.text) << c.seconds;
}

// Neighbouring logos cross-fade, so halfway through a change both stand at 0.5. The last fades to
// nothing at six seconds: 0.4 at 5.8 fits a linear fade of half a second, 0.2 / 0.5.
TEST(LevelLogicTest, IntroFadesItsLogosInTurn) {
    const struct {
        float t;
        std::array<float, 3> opacities;
    } cases[] = {{0.0f, {1, 0, 0}},  {1.0f, {1, 0, 0}},      {1.75f, {0.5f, 0.5f, 0}}, {3.0f, {0, 1, 0}},
                 {3.75f, {0, 0.5f, 0.5f}}, {5.8f, {0, 0, 0.4f}}, {6.0f, {0, 0, 0}}};
    for (const auto& c : cases) {
        const std::array<float, 3> got = Intro::OpacitiesAt(c.t);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.opacities[i], 1e-5f) << "t " << c.t << " logo " << i;
    }
}

// ---- The road through the real game

struct RoadFixture : ::testing::Test {
    explicit RoadFixture(HarnessOptions options = HarnessOptions()) : harness(options) {}
    Wendle& game() { return harness.GetGame(); }
    std::string State() { return game().GetGameSM().GetCurrentStateName().ToStd(); }
    template <class T>
    T& Object(const char* name) {
        T* found = harness.Find<T>(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // The index alone is not enough: it can already match while a switch is still requested, as
    // when the intro is asked for a second time. Waiting for both means the level found is the one
    // that stays. Returns false when the limit of steps runs out.
    bool StepToLevel(unsigned index, int limit = 600) {
        return harness.StepUntil([&] { return harness.GetLevelIndex() == index && !game().IsSwitchRequested(); },
                                 limit);
    }
    // Screens report a missing object through the window title, for example "Error Intro Moraine".
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test that ignores the word further in.
    bool NoErrorInTitle() {
        const std::string title = harness.GetTitle().ToStd();
        return title.rfind("Error", 0) != 0 && title.rfind("ERROR", 0) != 0;
    }
    GameHarness harness;
};

// From the start to the jump choice without touching anything but the jump keys.
TEST_F(RoadFixture, StartIntroLoadingScreenAndJumpChoice) {
    harness.Step();
    EXPECT_EQ(harness.GetTitle(), "Vyx");
    EXPECT_EQ(game().nextLevel, "Intro");
    EXPECT_EQ(game().currentLevel, 0);
    EXPECT_EQ(harness.GetFactory().GetBuiltLevel(kIntro), harness.GetLevel());
    harness.Step(2);  // the machine's first update asks for the intro again; the next step builds it
    // Fetched only after the second build, because the level of the first step has been replaced
    // by then and a pointer to it would be stale.
    auto* intro = dynamic_cast<Intro*>(harness.GetLevel());
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(harness.GetFactory().GetBuiltLevel(kIntro), intro);

    // The intro runs its six seconds, and on the first frame past them sends the game on.
    ASSERT_TRUE(harness.StepUntil([&] { return intro->GetTime() >= Intro::kLength - 1.0f / 120.0f; }, 400));
    // Covers the frames that rounding may leave before the end: until the clock reaches kLength
    // the destination must not change. Reading the intro here is possible because the request
    // alone does not replace the level; that takes further steps.
    while (intro->GetTime() < Intro::kLength) {
        EXPECT_EQ(game().nextLevel, "Intro") << intro->GetTime();
        harness.Step();
    }
    EXPECT_EQ(game().nextLevel, "ChooseJump");
    // The change takes two steps: the first brings the state machine to LOADING, the second puts
    // the loading level in place.
    harness.Step();
    EXPECT_EQ(State(), "LOADING");
    harness.Step();
    EXPECT_EQ(harness.GetLevelIndex(), kLoading);
    harness.Step(6);
    EXPECT_GT(Object<Ludora::Sprite>("LoadingScreen").GetOpacity(), 0.0f) << "heading for a screen: the picture";
    EXPECT_GT(Object<Ludora::Sprite>("loadingLabel").GetOpacity(), 0.0f);
    // The card is for numbered levels only, so it stays hidden on the way to a screen.
    EXPECT_EQ(Object<Ludora::Sprite>("LoadingScreenLvl").GetOpacity(), 0.0f);

    ASSERT_TRUE(StepToLevel(kChooseJump, 30));
    EXPECT_EQ(State(), "CHOOSEJUMP");
    harness.ReleaseAll();
    harness.Step(2);
    // Choosing a key turns its own sprite to frame 1, leaves the other at 0 and reveals Confirm,
    // which the level hides at its start.
    harness.Tap(Input::Key_Up);
    EXPECT_EQ(Object<Ludora::Sprite>("Up").GetCurrentFrameIndex(), 1u);
    EXPECT_EQ(Object<Ludora::Sprite>("Space").GetCurrentFrameIndex(), 0u);
    EXPECT_TRUE(Object<Ludora::Sprite>("Confirm").GetVisible());
    harness.Tap(Input::Key_Return);
    // 0 stands for Up and 1 for Space. As 0 may also be the value from before, the new nextLevel
    // is what shows that the choice was taken.
    EXPECT_EQ(game().jumpKey, 0);
    EXPECT_EQ(game().nextLevel, "InteractiveMenu");
    ASSERT_TRUE(StepToLevel(kMenu, 60));
    EXPECT_TRUE(NoErrorInTitle()) << harness.GetTitle();
}

TEST_F(RoadFixture, TheIntroCanBeSkipped) {
    harness.Step(3);
    // Thirty-three frames are about half a second, far short of the six the intro lasts, so the
    // change below can only come from the key.
    harness.Step(30);
    EXPECT_EQ(game().nextLevel, "Intro");
    harness.Tap(Input::Key_Return);
    EXPECT_EQ(game().nextLevel, "ChooseJump");
    ASSERT_TRUE(StepToLevel(kChooseJump, 60));
}

TEST_F(RoadFixture, TheIntroShowsItsLogosByTheClock) {
    harness.Step(3);
    auto* intro = dynamic_cast<Intro*>(harness.GetLevel());
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(Object<Ludora::Sprite>("BlackScreen").GetOpacity(), 0.0f);
    ASSERT_TRUE(harness.StepUntil([&] { return intro->GetTime() >= 1.75f - 1.0f / 120.0f; }, 200));
    // Taken from the intro's own clock rather than from 1.75, so the sprites can be compared
    // exactly whatever frame the wait ended on.
    const std::array<float, 3> expected = Intro::OpacitiesAt(intro->GetTime());
    EXPECT_EQ(Object<Ludora::Sprite>("Corvath").GetOpacity(), expected[0]);
    EXPECT_EQ(Object<Ludora::Sprite>("Ludora").GetOpacity(), expected[1]);
    // The wait may end up to half a frame from 1.75 s. With a half-second fade that is 1/120 × 2,
    // about 0.017 of opacity, just inside the tolerance.
    EXPECT_NEAR(expected[0], 0.5f, 0.02f);
    EXPECT_NEAR(expected[1], 0.5f, 0.02f);
}

// The jump choice alone (the only level, so the game's machine switches nothing): key sequences and
// what they leave.
TEST(ChooseJumpTest, KeySequences) {
    // Return does nothing before a key is chosen, the last choice wins, and a choice without
    // Return is not stored: Space alone leaves jumpKey at 0 and the destination at "Intro".
    const struct {
        std::vector<int32_t> keys;
        int32_t jumpKey;
        const char* nextLevel;
    } cases[] = {
        {{Input::Key_Return}, 0, "Intro"},
        {{Input::Key_Space, Input::Key_Return}, 1, "InteractiveMenu"},
        {{Input::Key_Up, Input::Key_Space, Input::Key_Up, Input::Key_Return}, 0, "InteractiveMenu"},
        {{Input::Key_Space}, 0, "Intro"},
    };
    const std::vector<LevelPlan> levels = {GameLevels()[kChooseJump]};
    for (const auto& c : cases) {
        HarnessOptions options;
        options.levels = levels;
        GameHarness harness(options);
        harness.Step(3);
        ASSERT_NE(dynamic_cast<ChooseJump*>(harness.GetLevel()), nullptr);
        // A known starting value, so that the cases expecting 0 without a confirmed choice show
        // that the field was left alone.
        harness.GetGame().jumpKey = 0;
        for (int32_t key : c.keys) harness.Tap(key);
        EXPECT_EQ(harness.GetGame().jumpKey, c.jumpKey) << c.keys.size();
        EXPECT_EQ(harness.GetGame().nextLevel, c.nextLevel) << c.keys.size();
    }
}

// ---- Screens built without one of their objects

constexpr ObjectRow kIntroWithoutMoraine[] = {
    {.builder = "BlackScreen", .form = BuilderForm::B, .typeId = 0, .name = "BlackScreen"},
    {.builder = "Ludora", .form = BuilderForm::B, .typeId = 1, .name = "Ludora", .opacity = 0.0f},
    {.builder = "Corvath", .form = BuilderForm::B, .typeId = 3, .name = "Corvath"},
};
constexpr ObjectRow kChoiceWithoutBackground[] = {
    {.builder = "Space", .form = BuilderForm::B, .typeId = 5, .name = "Space"},
    {.builder = "Up", .form = BuilderForm::B, .typeId = 6, .name = "Up"},
    {.builder = "Confirm", .form = BuilderForm::B, .typeId = 7, .name = "Confirm"},
    // A text under a sprite's name is not the sprite.
    {.builder = "BG", .form = BuilderForm::D, .className = "Ludora::Text", .name = "BG", .font = "DefaultFont"},
};
constexpr LayerContent kIntroContent{"logic-tests", kIntroWithoutMoraine};
constexpr LayerContent kChoiceContent{"logic-tests", kChoiceWithoutBackground};

TEST(ScreenStartTest, MissingObjectsAreReportedAndTheOthersStillWork) {
    std::vector<LevelPlan> levels(GameLevels().begin(), GameLevels().end());
    // Only the first layer's content is swapped, and in a copy of the plans, so other tests still
    // get the full levels from GameLevels().
    levels[kIntro].content[0] = &kIntroContent;
    levels[kChooseJump].content[0] = &kChoiceContent;
    HarnessOptions options;
    options.levels = levels;
    GameHarness harness(options);
    harness.Step();
    EXPECT_EQ(harness.GetTitle(), "Error Intro Moraine");
    // Two seconds bring the clock to about the end of the first cross-fade, so a logo stuck at its
    // starting opacity would fail. The missing third logo must not stop the other two from being
    // driven.
    harness.Step(120);
    EXPECT_EQ(harness.Find<Ludora::Sprite>("Corvath")->GetOpacity(), Intro::OpacitiesAt(
                                                                           dynamic_cast<Intro*>(harness.GetLevel())->GetTime())[0]);
    // Asking for the level directly bypasses the loading screen: a single step later the choice
    // has started and put its own report in the title.
    harness.GetGame().GoToLevel("ChooseJump");
    harness.Step();
    EXPECT_EQ(harness.GetTitle(), "Error CJ BG");
    EXPECT_FALSE(harness.Find<Ludora::Sprite>("Confirm")->GetVisible()) << "the start hides it";
}

// ---- The loading screen's card

struct LoadingFixture : ::testing::Test {
    // Leaves the loading screen after its first update, so the fade is already one frame in when a
    // test begins to look. Without a file the personal records read as zero.
    void StartHeadingFor(int32_t level, std::optional<std::string> file = std::nullopt, float dt = 1.0f / 60.0f) {
        HarnessOptions options;
        options.progressFile = file;
        options.dt = dt;
        // A plain assignment of a new harness would construct it while the old one still lives,
        // which the harness refuses by ending the process. This matters when a test calls this
        // method more than once.
        WendleTesting::Remake(harness, options);
        harness->Step(3);  // the intro, built twice; the game's machine then waits in "INTRO"
        // Set before the switch because the loading screen picks its look from this number as it
        // starts: 1 to kLevelCount gives the card, 0 or a higher number the plain picture.
        harness->GetGame().currentLevel = level;
        harness->GetGame().GoToLevel("LoadingScreen");
        harness->Step();
    }
    const Core::String& Text(const char* name) { return harness->Find<Ludora::Text>(name)->GetText(); }
    float Opacity(const char* name) { return harness->Find<Ludora::GameObject>(name)->GetOpacity(); }
    std::unique_ptr<GameHarness> harness;
};

// Harnesses one at a time: a second beside the first would leave its game the user's own HOME to
// write its progress into once the first ends.
TEST(GameHarnessDeathTest, ASecondHarnessWhileTheFirstLivesStopsNamed) {
    // In this style the child process runs the test afresh from its beginning instead of
    // continuing from a fork, which is the sturdier choice when threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child ends without its destructors: its harness's home goes with this folder instead.
    const CoreTesting::TemporaryFolder scratch("harness-death");
    const std::string saved = std::filesystem::temp_directory_path().string();
    setenv("TMPDIR", scratch.Path().c_str(), 1);
    EXPECT_DEATH(
        {
            GameHarness first{HarnessOptions{}};
            GameHarness second{HarnessOptions{}};
        },
        "a harness made while another lives");
    // Must come before scratch is destroyed at the end of the test; otherwise later tests would be
    // pointed at a temporary folder that is gone.
    setenv("TMPDIR", saved.c_str(), 1);
}

TEST_F(LoadingFixture, HeadingForALevelShowsItsCard) {
    StartHeadingFor(6);
    EXPECT_EQ(Text("personalHighscore"), "0");
    EXPECT_EQ(Text("personalTiming"), "0:00");
    EXPECT_EQ(Text("devScore"), "49500");
    EXPECT_EQ(Text("devTime"), "69:09");
    // Frames count from 0 and levels from 1, so level 6 shows frame 5.
    EXPECT_EQ(harness->Find<Ludora::Sprite>("dayLabel")->GetCurrentFrameIndex(), 5u);
    EXPECT_EQ(harness->Find<Ludora::GameObject>("LoadingScreen")->GetZOrder(), 0.0f);
    EXPECT_EQ(harness->Find<Ludora::GameObject>("LoadingScreenLvl")->GetZOrder(), 0.0f);
    EXPECT_EQ(harness->Find<Ludora::GameObject>("timeL2")->GetZOrder(), 0.1f);
    // The card fades in over 0.2 s; the plain picture stays hidden.
    EXPECT_GT(Opacity("dayLabel"), 0.0f);
    // One update of 1/60 s out of 0.2 s gives about 0.083.
    EXPECT_LT(Opacity("dayLabel"), 0.1f);
    harness->Step(12);
    for (const char* name : {"LoadingScreenLvl", "dayLabel", "personalHighscore", "devTime", "scoreL2", "timeL1"})
        EXPECT_EQ(Opacity(name), 1.0f) << name;
    EXPECT_EQ(Opacity("LoadingScreen"), 0.0f);
    EXPECT_EQ(Opacity("loadingLabel"), 0.0f);
}

// At 0.02 s the card fades in by a tenth an update and is full on the tenth, held at exactly 1.
TEST_F(LoadingFixture, TheCardIsFullOnTheUpdateThatReachesOne) {
    StartHeadingFor(6, std::nullopt, 0.02f);
    // The start has already run one update, so eight more make nine, about 0.9, and the next step
    // is the tenth.
    harness->Step(8);
    for (const char* name : {"LoadingScreenLvl", "dayLabel", "devTime"}) EXPECT_LT(Opacity(name), 1.0f) << name;
    harness->Step();
    for (const char* name : {"LoadingScreenLvl", "dayLabel", "devTime"}) EXPECT_EQ(Opacity(name), 1.0f) << name;
}

TEST_F(LoadingFixture, TheCardShowsTheBestScoreAndTimeFromTheFile) {
    Progress stored;
    // Index 0 holds the records of level 1, the level headed for below.
    stored.bestScores[0] = 1500;
    stored.bestTimes[0] = 12.5f;
    StartHeadingFor(1, FormatProgress(stored));
    EXPECT_EQ(Text("personalHighscore"), "1500");
    EXPECT_EQ(Text("personalTiming"), "12:50");
    EXPECT_EQ(Text("devScore"), "49000");
    EXPECT_EQ(Text("devTime"), "71:30");
    EXPECT_EQ(harness->Find<Ludora::Sprite>("dayLabel")->GetCurrentFrameIndex(), 0u);
}

// The last level has its card like every other; a number past it is no level and shows the plain
// picture, as the hub does.
TEST_F(LoadingFixture, TheLastLevelHasItsCardAndOnePastItNone) {
    for (const int32_t level : {Wendle::kLevelCount, Wendle::kLevelCount + 1}) {
        SCOPED_TRACE(level);
        StartHeadingFor(level);
        const bool card = level <= Wendle::kLevelCount;
        // "Loading" is the text the object is built with, so finding it unchanged means that no
        // card was written.
        EXPECT_EQ(Text("devScore") != "Loading", card);
        EXPECT_EQ(harness->Find<Ludora::Sprite>("dayLabel")->GetCurrentFrameIndex(),
                  card ? static_cast<uint32_t>(level - 1) : 0u);
        EXPECT_EQ(Opacity("loadingLabel"), card ? 0.0f : 1.0f);
    }
}

TEST_F(LoadingFixture, HeadingForTheHubWritesNoText) {
    StartHeadingFor(0);
    // These are the texts the objects were built with; they remain in place but hidden, as the
    // zero opacity at the end confirms.
    EXPECT_EQ(Text("personalHighscore"), "5620");
    EXPECT_EQ(Text("devScore"), "Loading");
    EXPECT_LT(Opacity("LoadingScreen"), 0.1f) << "the picture fades in";
    EXPECT_EQ(Opacity("loadingLabel"), 1.0f) << "the label reads from the first frame";
    harness->Step(12);
    EXPECT_EQ(Opacity("LoadingScreen"), 1.0f);
    EXPECT_EQ(Opacity("loadingLabel"), 1.0f);
    EXPECT_EQ(Opacity("LoadingScreenLvl"), 0.0f);
    EXPECT_EQ(Opacity("personalHighscore"), 0.0f);
}

// ---- The text classes

class VelocityTestPlayer : public Ludora::Sprite, public PlayerFacts {
public:
    // The least a player can be: a sprite that also answers PlayerFacts with fixed values and
    // names itself as the player's object, so only its velocity matters to the display.
    explicit VelocityTestPlayer(const BuilderClasses::Animations& animations) : Ludora::Sprite(animations) {}
    double GetPlayerHealth() const override { return 1.0; }
    bool IsPlayerOnGround() const override { return true; }
    Ludora::GameObject& GetPlayerObject() override { return *this; }
};
// Registers the class under the name that the rows below give as className; without it they could
// not build a player.
WENDLE_SPRITE_CLASS(VelocityTestPlayer, "VelocityTestPlayer");

// "MyText" marks whether the display wrote anything: it survives when no usable player is found.
constexpr ObjectRow kDisplayRow{.builder = "VelocityX", .form = BuilderForm::D, .className = "VelocityXDisplay",
                                .name = "VelocityX", .visible = false, .text = "MyText", .font = "DefaultFont"};
constexpr ObjectRow kDisplayWithPlayer[] = {
    kDisplayRow,
    {.builder = "Player", .form = BuilderForm::A, .className = "VelocityTestPlayer", .typeId = 42, .name = "Player",
     .mass = 1.0f}};
// Same player class in another builder form and without a mass, so it gets no body to carry a
// velocity.
constexpr ObjectRow kDisplayWithBodilessPlayer[] = {
    kDisplayRow, {.builder = "Player", .form = BuilderForm::C, .className = "VelocityTestPlayer", .typeId = 42,
                  .name = "Player"}};
constexpr ObjectRow kDisplayWithTextPlayer[] = {
    kDisplayRow,
    {.builder = "Player", .form = BuilderForm::D, .className = "Ludora::Text", .name = "Player", .font = "DefaultFont"}};
constexpr ObjectRow kTyping[] = {
    {.builder = "Typing", .form = BuilderForm::D, .className = "TypingText", .name = "Typing", .text = "Hello",
     .font = "DefaultFont"}};

// Builds a one-level game around the given rows and runs its first step. The plans go into the
// caller's vector, declared ahead of the harness there, so they outlive it.
std::unique_ptr<GameHarness> StartWith(std::vector<LevelPlan>& levels, const LayerContent& content) {
    LevelPlan plan = GameLevels()[0];
    plan.name = "texts";
    // The plain engine level replaces the intro's class, so no level logic touches the objects
    // under test.
    plan.levelClass = "Ludora::Level";
    plan.content = {&content, nullptr, nullptr};
    levels = {plan};
    HarnessOptions options;
    options.levels = levels;
    auto harness = std::make_unique<GameHarness>(options);
    harness->Step();
    return harness;
}

TEST(VelocityXDisplayTest, ShowsThePlayersVelocityEveryFrame) {
    const struct {
        const char* what;
        LayerContent content;
        const char* shown;
    } cases[] = {
        {"a player with a body", {"logic-tests", kDisplayWithPlayer}, "X:1.500000\nY:-2.000000"},
        {"a player without a body", {"logic-tests", kDisplayWithBodilessPlayer}, "X:0.000000\nY:0.000000"},
        {"a text named Player", {"logic-tests", kDisplayWithTextPlayer}, "MyText"},
        {"no player", {"logic-tests", std::span<const ObjectRow>(&kDisplayRow, 1)}, "MyText"},
    };
    for (const auto& c : cases) {
        std::vector<LevelPlan> levels;
        auto harness = StartWith(levels, c.content);
        // Also true for the text named Player and the player without a body. Setting a velocity on
        // the latter has no effect, hence the zeros expected for it; the case with no player skips
        // this.
        if (auto* player = harness->Find<Ludora::GameObject>("Player"))
            player->SetVelocity(Math::Vector2D(1.5f, -2.0f));
        harness->Step(2);
        EXPECT_EQ(harness->Find<Ludora::Text>("VelocityX")->GetText(), c.shown) << c.what;
    }
}

TEST(TypingTextTest, TypesOneCharacterEveryTwentiethOfASecond) {
    std::vector<LevelPlan> levels;
    auto harness = StartWith(levels, LayerContent{"logic-tests", kTyping});
    auto* typing = harness->Find<TypingText>("Typing");
    ASSERT_NE(typing, nullptr);
    // The layer takes the text in at the first step and ticks it in the same update: a tick per step.
    harness->Step();
    EXPECT_EQ(typing->GetText(), "");
    // Counted from the step above, a character takes three ticks of 1/60 s: 7 ticks show two
    // characters, 14 show four, and the 15th brings the fifth.
    harness->Step(6);
    EXPECT_EQ(typing->GetText(), "He");
    harness->Step(7);
    EXPECT_EQ(typing->GetText(), "Hell");
    EXPECT_FALSE(typing->IsDone());
    harness->Step();
    EXPECT_EQ(typing->GetText(), "Hello");
    EXPECT_TRUE(typing->IsDone());
    // An empty text has nothing left to type, so it is done at once, without waiting for an
    // update.
    typing->SetFullText("");
    EXPECT_TRUE(typing->IsDone());
}

// A character shows on the update that brings the time to exactly its interval, not one later.
TEST(TypingTextTest, ACharacterShowsOnTheUpdateThatReachesItsInterval) {
    std::vector<LevelPlan> levels;
    auto harness = StartWith(levels, LayerContent{"logic-tests", kTyping});
    auto* typing = harness->Find<TypingText>("Typing");
    ASSERT_NE(typing, nullptr);
    typing->SetFullText("Hi");
    // Calling Update directly lets the test choose exact times instead of sums of frame times.
    typing->Update(TypingText::kInterval);
    EXPECT_EQ(typing->GetText(), "H");
    // Halving a float is exact, so the two halves add up to the interval itself and test the
    // boundary, not a value near it.
    typing->Update(TypingText::kInterval / 2);
    EXPECT_EQ(typing->GetText(), "H");
    typing->Update(TypingText::kInterval / 2);
    EXPECT_EQ(typing->GetText(), "Hi");
}

}  // namespace
