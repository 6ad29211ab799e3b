// The game class as it runs: its start, the progress file at start and at the orderly exit, the
// level requests, and the road of GameSM through the loading screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "core/Core_File.h"
#include "core/testing/Core_StoredForm.h"
#include "game/Wendle_ProgressFile.h"
#include "game/testing/Wendle_GameHarness.h"

#if LUD_ENGINE_HAS_HUD
#include "gui/Gui_HUD.h"
#endif

namespace {

using WendleTesting::GameHarness;
using WendleTesting::HarnessOptions;

enum Level : unsigned { kIntro = 0, kChooseJump = 1, kMenu = 2, kLevel1 = 3, kLevel4 = 6, kLoading = 10 };

HarnessOptions WithFile(const std::string& text) {
    HarnessOptions options;
    options.progressFile = text;
    return options;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// What body prints on standard error, read through a pipe: a captured file would be held to a
// file-size limit that body runs under.
template <class Body>
std::string StderrOf(Body body) {
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    body();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    close(ends[0]);
    return text;
}

TEST(GameTest, StartsAsTheFirstFrameLeavesIt) {
    GameHarness harness;
    Wendle& game = harness.GetGame();
    EXPECT_EQ(harness.GetTitle(), "Wendle") << "before the first frame";
    EXPECT_EQ(game.GetDesiredFrameRate(), 50.0);
    EXPECT_TRUE(Wendle::CreationRecord().fullScreen);
    EXPECT_FALSE(Wendle::CreationRecord().verticalSync);
    harness.Step();
    EXPECT_EQ(harness.GetTitle(), "Vyx");
    EXPECT_EQ(game.nextLevel, "Intro");
    EXPECT_EQ(game.currentLevel, 0);
    EXPECT_EQ(game.hubSpawnPosition, Math::Vector2D(-905.0f, -233.0f));
    EXPECT_FALSE(game.restart);
    EXPECT_FALSE(game.muted);
    EXPECT_EQ(game.jumpKey, 0);
    EXPECT_EQ(game.levelsUnlocked, 0);
    EXPECT_EQ(game.bestScores, (std::array<int32_t, 7>{}));
    EXPECT_EQ(game.bestTimes, (std::array<float, 7>{}));
    EXPECT_EQ(game.devScores, kDevScores);
    EXPECT_EQ(game.devTimes, kDevTimes);
    EXPECT_EQ(game.GetMasterVolume(), 1.0f);
    EXPECT_EQ(game.GetPhysicsEngine()->GetAccuracy(), 150u);
#if LUD_ENGINE_HAS_HUD
    EXPECT_FALSE(GUI::HUD::Get()->IsCursorVisible());
#endif
}

TEST(GameTest, NoFileAndAnOrderlyExitWriteTheDefaultFile) {
    GameHarness harness;
    harness.Step(3);
    EXPECT_FALSE(harness.ReadProgressFile()) << "nothing is written before the exit";
    harness.Shutdown();
    EXPECT_EQ(harness.ReadProgressFile(),
              Lines({"0", "0", "0", "0", "49000", "71.31", "0", "0", "46000", "68.93", "0", "0", "44040", "40.93",
                     "0", "0", "49000", "63.27", "0", "0", "51000", "57.99", "0", "0", "49500", "69.1", "0", "0",
                     "95000", "113.81"}));
}

TEST(GameTest, StartReadsTheFileAndPutsTheDevelopersValuesBack) {
    Progress stored;
    stored.jumpKey = 1;
    stored.levelsUnlocked = 5;
    stored.bestScores = {1500, 0, 0, 0, 0, 0, 320};
    stored.bestTimes = {12.5f, 0, 0, 0, 0, 0, 100.0f};
    stored.devScores.fill(1);
    stored.devTimes.fill(2.0f);
    GameHarness harness(WithFile(FormatProgress(stored)));
    harness.Step();
    Wendle& game = harness.GetGame();
    EXPECT_EQ(game.jumpKey, 1);
    EXPECT_EQ(game.levelsUnlocked, 5);
    EXPECT_EQ(game.bestScores, stored.bestScores);
    EXPECT_EQ(game.bestTimes, stored.bestTimes);
    EXPECT_EQ(game.devScores, kDevScores);
    EXPECT_EQ(game.devTimes, kDevTimes);

    game.levelsUnlocked = 6;
    game.bestTimes[1] = 68.5f;
    harness.Shutdown();
    Progress written = stored;
    written.levelsUnlocked = 6;
    written.bestTimes[1] = 68.5f;
    written.devScores = kDevScores;
    written.devTimes = kDevTimes;
    EXPECT_EQ(harness.ReadProgressFile(), FormatProgress(written));
}

// A short file, with or without a line end after its last value (as a person who edits it leaves it),
// sets what it holds; nothing is told of, and the exit replaces it with no copy.
TEST(GameTest, AShortFileSetsWhatItHoldsQuietly) {
    const struct {
        const char* what;
        std::string text;
        int32_t secondBestScore;
    } cases[] = {
        {"two lines", "1\r\n5\r\n", 0},
        {"the last without its line end", "1\r\n5", 0},
        {"a score without its line end", "1\r\n5\r\n1500\r\n12.5\r\n49000\r\n71.31\r\n12", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        GameHarness harness(WithFile(c.text));
        harness.Step();
        Wendle& game = harness.GetGame();
        EXPECT_EQ(game.jumpKey, 1);
        EXPECT_EQ(game.levelsUnlocked, 5);
        EXPECT_EQ(game.bestScores[1], c.secondBestScore);
        harness.Shutdown();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(std::filesystem::exists(harness.GetProgressPath() + ".unreadable"));
        Progress expected;
        ParseProgress(c.text, expected);
        expected.devScores = kDevScores;
        expected.devTimes = kDevTimes;
        EXPECT_EQ(harness.ReadProgressFile(), FormatProgress(expected));
    }
}

// What the start tells of a file it could not read whole: each kind of fault counted, one or more, and
// joined as a player reads them.
TEST(GameTest, AFileNotReadWholeIsToldOfWithItsFaultsCounted) {
    const struct {
        const char* what;
        std::string text;
        const char* why;
    } cases[] = {
        {"one refused", "9\r\n5\r\n", "1 value was refused"},
        {"two refused", "9\r\n-1\r\n", "2 values were refused"},
        {"one with text after it", "1\r\n5x\r\n", "1 value had text after its number"},
        {"two with text after them", "1x\r\n5x\r\n", "2 values had text after their number"},
        {"both kinds", "9\r\n5x\r\n1500y\r\n", "1 value was refused, and 2 values had text after their number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        GameHarness harness(WithFile(c.text));
        harness.Step();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Vyx: the progress file " + harness.GetProgressPath() + " could not be read whole (" + c.why +
                      "); the game goes on with defaults in their place\n");
    }
}

// A damaged file, as found in the wild: a byte-order mark, a time beyond float and a jump key the
// game cannot play with. Each bad value plays with its default and the rest are kept; the exit keeps
// the file as it was beside the new one and says so; the next run reads the new one whole.
TEST(GameTest, ADamagedFileKeepsWhatCanBeReadAndIsCopiedBeforeTheExitReplacesIt) {
    std::vector<std::string> lines = {"9", "5", "1500", "1e39", "1", "2"};
    for (int level = 2; level <= 7; ++level)
        for (const char* value : {"2500", "33.5", "1", "2"}) lines.push_back(value);
    const std::string damaged = "\xEF\xBB\xBF" + Lines(lines);
    std::string written;
    {
        testing::internal::CaptureStderr();
        GameHarness harness(WithFile(damaged));
        harness.Step();
        const std::string atStart = testing::internal::GetCapturedStderr();
        Wendle& game = harness.GetGame();
        EXPECT_EQ(game.jumpKey, 0);
        EXPECT_EQ(game.levelsUnlocked, 5);
        EXPECT_EQ(game.bestScores, (std::array<int32_t, 7>{1500, 2500, 2500, 2500, 2500, 2500, 2500}));
        EXPECT_EQ(game.bestTimes, (std::array<float, 7>{0.0f, 33.5f, 33.5f, 33.5f, 33.5f, 33.5f, 33.5f}));
        EXPECT_NE(atStart.find(harness.GetProgressPath() + " could not be read whole (2 values were refused)"),
                  std::string::npos)
            << atStart;

        testing::internal::CaptureStderr();
        harness.Shutdown();
        const std::string atExit = testing::internal::GetCapturedStderr();
        EXPECT_NE(atExit.find("kept as " + harness.GetProgressPath() + ".unreadable"), std::string::npos) << atExit;
        std::ifstream copy(harness.GetProgressPath() + ".unreadable", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), damaged);
        written = harness.ReadProgressFile().value_or("");
    }
    Progress expected;
    expected.levelsUnlocked = 5;
    expected.bestScores = {1500, 2500, 2500, 2500, 2500, 2500, 2500};
    expected.bestTimes = {0.0f, 33.5f, 33.5f, 33.5f, 33.5f, 33.5f, 33.5f};
    expected.devScores = kDevScores;
    expected.devTimes = kDevTimes;
    EXPECT_EQ(written, FormatProgress(expected));

    testing::internal::CaptureStderr();
    GameHarness next(WithFile(written));
    next.Step();
    next.Shutdown();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the written file reads whole";
    EXPECT_EQ(next.GetGame().bestTimes, expected.bestTimes);
    EXPECT_EQ(next.ReadProgressFile(), written);
}

// A save at the exit that fails says so, with the path and why, and that the file there is left as it
// was when there was one: a folder in the file's place, and a file-size limit (the program ignores the
// signal the limit sends, so the write fails; the harness does not start through the program's main)
// over a file and where there is none. No temporary file is left.
TEST(GameTest, AFailedSaveAtTheExitIsToldOf) {
    enum class There { Folder, File, Nothing };
    const struct {
        const char* what;
        There there;
        bool limited;
    } cases[] = {
        {"a folder in its place", There::Folder, false},
        {"a file-size limit over a file", There::File, true},
        {"a file-size limit and no file", There::Nothing, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness harness;
        harness.Step();
        const std::string path = harness.GetProgressPath();
        const std::string previous = Lines({"1", "5"});
        if (c.there == There::Folder) std::filesystem::create_directory(path);
        if (c.there == There::File) std::ofstream(path, std::ios::binary) << previous;
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, c.limited ? SIG_IGN : SIG_DFL);
        const rlimit limit{64, old.rlim_max};
        if (c.limited) {
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        }
        const std::string said = StderrOf([&] { harness.Shutdown(); });
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        const std::string why = c.limited ? "cannot write " + path + ": the file is larger than this process may write"
                                          : "cannot replace " + path + ": a folder has its name";
        EXPECT_EQ(said, "Vyx: the progress could not be saved to " + path + " (" + why + ")" +
                            (c.there == There::File ? "; the file there is left as it was" : "") + "\n");
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
            entries.push_back(entry.path().filename());
        EXPECT_EQ(entries, c.there == There::Nothing ? std::vector<std::string>{}
                                                     : std::vector<std::string>{"Vyx_save.txt"});
        if (c.there == There::File) {
            EXPECT_EQ(harness.ReadProgressFile(), previous);
        }
        std::filesystem::remove_all(path);
    }
}

TEST(GameTest, SetNextLevelByKind) {
    GameHarness harness;
    harness.Step();
    Wendle& game = harness.GetGame();
    const struct {
        int32_t kind;
        int32_t currentLevel;
        const char* nextLevel;
    } cases[] = {{3, 3, "Level3"}, {8, 3, "Level3"}, {-1, 3, "Level3"}, {7, 7, "Level7"},
                 {0, 0, "InteractiveMenu"}, {1, 1, "Level1"}};
    for (const auto& c : cases) {
        game.SetNextLevel(c.kind);
        EXPECT_EQ(game.currentLevel, c.currentLevel) << c.kind;
        EXPECT_EQ(game.nextLevel, c.nextLevel) << c.kind;
    }
}

// The locked frame's wait sleeps through most of the frame in one call, rather than giving up the
// time slice over and over, and the frame still lasts its 20 ms.
TEST(GameTest, TheLockedWaitSleepsToShortlyBeforeTheDeadline) {
    GameHarness harness;
    harness.Step();
    Wendle& game = harness.GetGame();
    game.BeginFrame();
    game.Idle();
    EXPECT_GE(game.GetFrameElapsed(), game.GetTargetFrameTime() - 1.0) << "one wait covers the frame but its end";
    game.LockFrameRate(true);
    game.EndFrame();
    EXPECT_LE(game.GetCurrentFrameRate(), Wendle::kFrameRate);
}

// ---- GameSM

struct GameSMFixture : ::testing::Test {
    explicit GameSMFixture(float dt = 1.0f / 60.0f) : harness(Options(dt)) {}
    static HarnessOptions Options(float dt) {
        HarnessOptions options;
        options.dt = dt;
        return options;
    }
    Wendle& game() { return harness.GetGame(); }
    std::string State() { return game().GetGameSM().GetCurrentStateName().ToStd(); }
    // Steps until the level index is the one asked for; the number of frames it took.
    int StepToLevel(unsigned index, int limit = 300) {
        for (int frames = 1; frames <= limit; ++frames) {
            harness.Step();
            if (harness.GetLevelIndex() == index && !game().IsSwitchRequested()) return frames;
        }
        return -1;
    }
    GameHarness harness;
};

TEST_F(GameSMFixture, TheIntroIsBuiltOnTheFirstFrameAndAgainByTheMachinesFirstUpdate) {
    harness.Step();
    EXPECT_EQ(harness.GetFactory().GetBuiltLevel(kIntro), harness.GetLevel());
    // Held, so that the next level cannot take its place in memory.
    const Ludora::LevelPtr first(harness.GetLevel());
    harness.Step();  // the first step: the machine enters "INTRO" and asks for the intro again
    EXPECT_EQ(State(), "INTRO");
    EXPECT_TRUE(game().IsSwitchRequested());
    EXPECT_EQ(game().GetRequestedLevelIndex(), kIntro);
    EXPECT_EQ(harness.GetLevel(), first);
    harness.Step();  // the switch runs at the start of the next step
    EXPECT_NE(harness.GetLevel(), first);
    EXPECT_EQ(harness.GetLevelIndex(), kIntro);
    EXPECT_FALSE(game().IsSwitchRequested());
}

TEST_F(GameSMFixture, FromTheIntroThroughTheLoadingScreenToTheJumpChoice) {
    harness.Step(3);
    game().nextLevel = "ChooseJump";
    harness.Step();
    EXPECT_EQ(State(), "LOADING");
    EXPECT_EQ(harness.GetLevelIndex(), kIntro);
    harness.Step();
    EXPECT_EQ(harness.GetLevelIndex(), kLoading);
    // 0.22 s of 1/60 s updates in "LOADING": the 14th update fires (13 hold 0.2167 s).
    harness.Step(12);
    EXPECT_EQ(State(), "LOADING");
    harness.Step();
    EXPECT_EQ(State(), "CHOOSEJUMP");
    harness.Step();
    EXPECT_EQ(harness.GetLevelIndex(), kChooseJump);
}

struct GameSMAtFiftyFixture : GameSMFixture {
    GameSMAtFiftyFixture() : GameSMFixture(0.02f) {}
};

TEST_F(GameSMAtFiftyFixture, LoadingLastsTheUpdatesThatSumToTheHoldTime) {
    harness.Step(3);
    game().nextLevel = "ChooseJump";
    harness.Step();
    ASSERT_EQ(State(), "LOADING");
    // The held time is summed in single precision: eleven steps of 0.02 s come to 0.21999997, just
    // short of the 0.22 s hold, so the twelfth update in "LOADING" is the one that leaves it.
    harness.Step(11);
    EXPECT_EQ(State(), "LOADING");
    harness.Step();
    EXPECT_EQ(State(), "CHOOSEJUMP");
}

TEST_F(GameSMFixture, ARestartLeadsBackToTheSameLevel) {
    harness.Step(3);
    game().SetNextLevel(4);
    ASSERT_GT(StepToLevel(kLevel4), 0);
    EXPECT_EQ(State(), "LEVEL4");
    const Ludora::LevelPtr before(harness.GetLevel());
    game().restart = true;
    harness.Step();
    EXPECT_EQ(State(), "LOADING");
    ASSERT_GT(StepToLevel(kLoading), 0);
    ASSERT_GT(StepToLevel(kLevel4), 0);
    EXPECT_EQ(State(), "LEVEL4");
    EXPECT_NE(harness.GetLevel(), before);
    EXPECT_FALSE(game().restart);
}

TEST_F(GameSMFixture, TheScreensIgnoreARestartUntilTheLoadingScreenClearsIt) {
    harness.Step(3);
    game().nextLevel = "InteractiveMenu";
    ASSERT_GT(StepToLevel(kMenu), 0);
    game().restart = true;
    harness.Step(30);
    EXPECT_EQ(State(), "MENU");
    EXPECT_TRUE(game().restart);
    game().SetNextLevel(1);
    ASSERT_GT(StepToLevel(kLevel1), 0);
    EXPECT_FALSE(game().restart);
    EXPECT_EQ(State(), "LEVEL1");
}

TEST_F(GameSMFixture, TheLoadingWaitStartsAgainForANewNameAndNeverLeadsBackToTheIntro) {
    harness.Step(3);
    game().nextLevel = "Level2";
    harness.Step(8);
    ASSERT_EQ(State(), "LOADING");
    game().nextLevel = "Level3";
    harness.Step(13);
    EXPECT_EQ(State(), "LOADING") << "the wait for Level3 began when the name changed";
    harness.Step();
    EXPECT_EQ(State(), "LEVEL3");

    game().nextLevel = "Intro";
    harness.Step(120);
    EXPECT_EQ(State(), "LOADING");
    EXPECT_EQ(harness.GetLevelIndex(), kLoading);
    game().nextLevel = "Nowhere";
    harness.Step(120);
    EXPECT_EQ(State(), "LOADING");
}

// The machine's states in their index order, which its stored form keeps: a save made before must load.
TEST_F(GameSMFixture, TheStatesKeepTheirStoredOrder) {
    const char* const names[] = {"LEVEL3", "LEVEL4",     "LEVEL5", "LEVEL6", "LEVEL2", "INTRO",
                                 "LEVEL7", "CHOOSEJUMP", "MENU",   "LEVEL1", "LOADING"};
    const Ludora::StateMachine<Wendle>& machine = game().GetGameSM();
    ASSERT_EQ(machine.states.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(machine.states[i]->name, names[i]) << i;
    EXPECT_EQ(machine.initial, 5);
}

// Out of the loading screen into the state of the name asked for, for each screen the game heads for.
TEST(GameSMLoadingTest, LeadsToTheStateOfTheNameAskedFor) {
    const struct {
        const char* nextLevel;
        const char* state;
    } cases[] = {{"Level1", "LEVEL1"}, {"Level2", "LEVEL2"}, {"Level3", "LEVEL3"},          {"Level4", "LEVEL4"},
                 {"Level5", "LEVEL5"}, {"Level6", "LEVEL6"}, {"Level7", "LEVEL7"},          {"InteractiveMenu", "MENU"},
                 {"ChooseJump", "CHOOSEJUMP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nextLevel);
        HarnessOptions options;
        options.dt = 0.02f;
        GameHarness harness(options);
        harness.Step(3);
        Wendle& game = harness.GetGame();
        game.nextLevel = c.nextLevel;
        ASSERT_TRUE(harness.StepUntil([&] { return game.GetGameSM().GetCurrentStateName() == "LOADING"; }, 3));
        harness.StepUntil([&] { return game.GetGameSM().GetCurrentStateName() != "LOADING"; }, 20);
        EXPECT_EQ(game.GetGameSM().GetCurrentStateName(), c.state) << "20 updates after the loading screen began";
    }
}

// The game's stored form is the engine's, then its machine's; loading it puts the machine back.
TEST_F(GameSMAtFiftyFixture, TheStoredGameEndsWithItsMachine) {
    harness.Step(3);
    game().nextLevel = "ChooseJump";
    harness.Step(5);
    ASSERT_EQ(State(), "LOADING");
    const float timeInState = game().GetGameSM().GetTimeInState();
    ASSERT_GT(timeInState, 0.0f);
    Core::MemoryFile out;
    game().Save(out);
    const std::vector<uint8_t> form = CoreTesting::BytesOf(out);
    const std::vector<uint8_t> machine = CoreTesting::StoredForm(*game().gameSM);
    ASSERT_GE(form.size(), machine.size());
    EXPECT_TRUE(std::equal(machine.begin(), machine.end(), form.end() - static_cast<long>(machine.size())))
        << "the machine's form last";

    game().nextLevel = "Intro";
    game().gameSM->SetState("INTRO");
    harness.Step();
    ASSERT_EQ(State(), "INTRO");
    EXPECT_TRUE(harness.GetGame().LoadSavedGame(out.GetData(), out.GetSize()));
    EXPECT_EQ(State(), "LOADING");
    EXPECT_EQ(game().GetGameSM().GetTimeInState(), timeInState);
}

}  // namespace
