// The menu hub in the real game: what its start leaves, which beds answer, the doors and their pages,
// and the cheat console. The hub runs alone (the game's only level) unless a test follows the road.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sound.h"
#include "engine/Ludora_Text.h"
#include "game/world/Wendle_DisplayText.h"
#include "game/player/Wendle_LineClass.h"
#include "game/base/Wendle_ObjectServices.h"
#include "game/player/Wendle_ShoeClass.h"
#include "game/levels/logic/Wendle_CheatConsole.h"
#include "game/levels/logic/Wendle_MenuPages.h"
#include "game/tests/Wendle_HubTesting.h"
#include "game/testing/Wendle_ScreenChecks.h"
#include "platform/PAL_Window.h"

namespace {

using namespace HubTesting;

constexpr float k60 = 1.0f / 60.0f;
constexpr float k50 = 0.02f;
constexpr int32_t kBackquote = CheatConsole::kConsoleKey;

struct Hub : HubFixture {
    explicit Hub(float dt, int32_t levelsUnlocked = 0) : HubFixture(HubAlone(dt, levelsUnlocked)) { harness.Step(3); }
    // Where the player stands for the entry of that name: on the floor line below its centre, as the
    // hub's own spawns do (a bed less (110, 90) puts the player beside it).
    void StandAt(const char* entry) {
        const Math::Vector2D at = Object<DisplayText>(entry).GetPosition();
        const Math::Vector2D place(at.x, at.y - 43.0f);
        player().SetOldPosition(place);
        player().SetPosition(place);
        harness.Step(2);
    }
    void Type(const std::string& text, bool shifted = false) {
        if (shifted) harness.Press(Input::Key_LeftShift);
        for (char c : text) harness.Tap(Input::Key_A + (c - 'a'));
        if (shifted) harness.Release(Input::Key_LeftShift);
    }
    // Down for the one frame that acts; the next step (a Tap's second frame) would also take a quit.
    void PressOnce(int32_t key) {
        harness.Press(key);
        harness.Step();
        harness.Release(key);
    }
};

// ---- Beds

// Which beds answer depends on the levels unlocked when Return is pressed; the rooms' captions and
// lights follow those unlocked when the hub starts.
TEST(HubBeds, BedsAnswerOnlyInUnlockedRoomsAndSetTheSpawnBesideThem) {
    const Math::Vector2D spawns[7] = {{244, -233}, {894, -233}, {244, 46}, {894, 45},
                                      {244, 324},  {894, 323},  {500, 603}};
    const struct {
        int32_t levelsUnlocked;
        int usable;  // beds 1..usable answer
    } cases[] = {{0, 1}, {1, 1}, {7, 7}, {3, 3}};
    Hub hub(k60, 3);
    for (int bed = 1; bed <= 7; ++bed) {
        const std::string name = "Day" + std::to_string(bed) + "Bed";
        EXPECT_EQ(hub.Object<DisplayText>(name.c_str()).GetPaused(), bed > 3) << name << " active as its room";
        const std::string backdrop = "Day" + std::to_string(bed) + "BG";
        EXPECT_EQ(hub.Object<DisplayText>(backdrop.c_str()).GetPaused(), bed > 3) << backdrop;
    }
    const Math::Vector2D start = hub.game().hubSpawnPosition;
    for (const auto& c : cases) {
        hub.game().levelsUnlocked = c.levelsUnlocked;
        for (int bed = 1; bed <= 7; ++bed) {
            SCOPED_TRACE("levelsUnlocked " + std::to_string(c.levelsUnlocked) + ", bed " + std::to_string(bed));
            const std::string name = "Day" + std::to_string(bed) + "Bed";
            hub.game().nextLevel = "Intro";
            hub.game().currentLevel = 0;
            hub.game().hubSpawnPosition = start;
            hub.StandAt(name.c_str());
            hub.PressOnce(Input::Key_Return);
            if (bed <= c.usable) {
                EXPECT_EQ(hub.game().nextLevel.ToStd(), "Level" + std::to_string(bed));
                EXPECT_EQ(hub.game().currentLevel, bed);
                EXPECT_EQ(hub.game().hubSpawnPosition, spawns[bed - 1]);
            } else {
                EXPECT_EQ(hub.game().nextLevel, "Intro");
                EXPECT_EQ(hub.game().currentLevel, 0);
                EXPECT_EQ(hub.game().hubSpawnPosition, start);
            }
            hub.harness.Step();
        }
    }
    // The hub built anew puts the player beside the bed last used.
    hub.game().hubSpawnPosition = start;
    hub.StandAt("Day3Bed");
    hub.PressOnce(Input::Key_Return);
    hub.game().nextLevel = "Intro";
    hub.Rebuild();
    EXPECT_NEAR(hub.player().GetPositionX(), 244.0f, 0.01f);
    EXPECT_NEAR(hub.player().GetPositionY(), 46.0f, 2.0f);
}

// Each bed stands on its room's floor, drawn over the room's picture, its caption over both.
TEST(HubBeds, EveryBedStandsOnItsFloorInFrontOfItsRoom) {
    Hub hub(k50, 7);
    for (const std::string& fault : WendleTesting::ScreenChecks::BedFaults(*hub.harness.GetLevel()))
        ADD_FAILURE() << fault;
}

// A caption's contrast is its words' fill against the ground most of its box shows: a dark outline
// round light words on a wall of nearly their own colour does not make them read.
TEST(HubCaptions, ContrastIsTheWordsAgainstTheirGroundNotTheirOutline) {
    struct Case {
        const char* what;
        uint8_t ground[3];
        uint8_t words[3];
        bool reads;
    };
    const Case cases[] = {
        {"white words on a dark plaque", {0x15, 0x16, 0x2E}, {0xFF, 0xFF, 0xFF}, true},
        {"light green words on a green wall", {66, 117, 85}, {143, 219, 131}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 40 x 20: three rows of words (15 %) outlined by two dark rows (10 %), the rest ground.
        WendleTesting::ScreenTour::Picture picture{40, 20, {}};
        for (int32_t y = 0; y < picture.height; ++y)
            for (int32_t x = 0; x < picture.width; ++x) {
                const uint8_t outline[3] = {0x1E, 0x1A, 0x2E};
                const uint8_t* colour = y >= 8 && y < 11 ? c.words : (y == 7 || y == 11) ? outline : c.ground;
                picture.rgb.insert(picture.rgb.end(), colour, colour + 3);
            }
        const double ratio = WendleTesting::ScreenChecks::ContrastIn(picture, {0.0f, 0.0f, 40.0f, 20.0f});
        EXPECT_EQ(ratio >= 4.5, c.reads) << ratio;
    }
}

// ---- Doors: options, help, credits, exit

TEST(HubDoors, OptionsRowsMoveWithoutWrappingAndApplyOrRestore) {
    Hub hub(k60);
    hub.StandAt("OptionsD");
    hub.harness.Tap(Input::Key_Return);
    EXPECT_EQ(hub.State(), "CONTROLS");
    EXPECT_TRUE(hub.player().paused);
    EXPECT_TRUE(hub.Object<Ludora::Sprite>("OptionsPage").GetVisible());
    EXPECT_EQ(hub.Object<Ludora::Sprite>("optControls").GetCurrentFrameIndex(), 1u);
    EXPECT_FALSE(hub.Object<Ludora::Sprite>("arrowControls").GetVisible());

    const struct {
        int32_t key;
        const char* state;
    } moves[] = {{Input::Key_Up, "CONTROLS"},     {Input::Key_Down, "MUTE"}, {Input::Key_Down, "FULLSCREEN"},
                 {Input::Key_Down, "FULLSCREEN"}, {Input::Key_Up, "MUTE"},   {Input::Key_Up, "CONTROLS"}};
    for (const auto& move : moves) {
        hub.harness.Tap(move.key);
        EXPECT_EQ(hub.State(), move.state);
    }
    EXPECT_EQ(hub.Object<Ludora::Sprite>("optMute").GetCurrentFrameIndex(), 0u);

    // The jump key: a choice undone with Escape, then one applied with Return.
    struct Edit {
        std::vector<int32_t> keys;
        int32_t jumpKey;
        uint32_t frame;
    };
    const Edit edits[] = {{{Input::Key_Return, Input::Key_Right, Input::Key_Escape}, 0, 0},
                          {{Input::Key_Return, Input::Key_Right, Input::Key_Return}, 1, 2},
                          {{Input::Key_Return, Input::Key_Left, Input::Key_Return}, 0, 0}};
    for (const Edit& edit : edits) {
        hub.harness.Tap(edit.keys[0]);
        EXPECT_EQ(hub.State(), "JUMPC");
        EXPECT_TRUE(hub.Object<Ludora::Sprite>("arrowControls").GetVisible());
        EXPECT_EQ(hub.Object<Ludora::Sprite>("optControlsTxt").GetCurrentFrameIndex(), hub.game().jumpKey == 1 ? 3u : 1u);
        for (size_t k = 1; k < edit.keys.size(); ++k) hub.harness.Tap(edit.keys[k]);
        EXPECT_EQ(hub.State(), "CONTROLS");
        EXPECT_EQ(hub.game().jumpKey, edit.jumpKey);
        EXPECT_EQ(hub.player().jumpKey, edit.jumpKey);
        EXPECT_EQ(hub.Object<Ludora::Sprite>("optControlsTxt").GetCurrentFrameIndex(), edit.frame);
        EXPECT_FALSE(hub.Object<Ludora::Sprite>("arrowControls").GetVisible());
    }

    // Sound off, applied.
    hub.harness.Tap(Input::Key_Down);
    for (int32_t key : {Input::Key_Return, Input::Key_Left, Input::Key_Return}) hub.harness.Tap(key);
    EXPECT_EQ(hub.State(), "MUTE");
    EXPECT_TRUE(hub.game().muted);
    EXPECT_EQ(hub.game().GetMasterVolume(), 0.0f);
    EXPECT_EQ(hub.Object<Ludora::Sprite>("chkboxMute").GetCurrentFrameIndex(), 1u);

    // Full screen chosen and undone: nothing changes.
    hub.harness.Tap(Input::Key_Down);
    const bool fullScreen = hub.game().IsFullScreen();
    for (int32_t key : {Input::Key_Return, Input::Key_Right, Input::Key_Escape}) hub.harness.Tap(key);
    EXPECT_EQ(hub.State(), "FULLSCREEN");
    EXPECT_EQ(hub.game().IsFullScreen(), fullScreen);

    hub.harness.Tap(Input::Key_Escape);
    EXPECT_EQ(hub.State(), "WALK");
    EXPECT_FALSE(hub.player().paused);
    EXPECT_FALSE(hub.Object<Ludora::Sprite>("OptionsPage").GetVisible());
    EXPECT_FALSE(hub.Object<Ludora::Sprite>("chkboxMute").GetVisible());
}

// A door answers Return only with the player strictly inside its rectangle, 100 either side of it.
TEST(HubDoors, ADoorsRectangleIsStrict) {
    for (const float dx : {99.5f, 100.0f, -99.5f, -100.0f}) {
        SCOPED_TRACE(dx);
        Hub hub(k50);
        const Math::Vector2D door = hub.Object<DisplayText>("OptionsD").GetPosition();
        const Math::Vector2D place(door.x + dx, door.y - 43.0f);
        hub.player().SetOldPosition(place);
        hub.player().SetPosition(place);
        hub.harness.Step(2);
        ASSERT_EQ(hub.player().GetPositionX(), door.x + dx);
        hub.harness.Tap(Input::Key_Return);
        EXPECT_EQ(hub.State(), dx < 100.0f && dx > -100.0f ? "CONTROLS" : "WALK");
    }
}

// The full-screen box and the window agree, on the real renderer: under Xvfb the display cannot
// change modes, so ticking the box gives the borderless window over the screen and the box stays
// ticked; unticking it brings the frame back.
TEST(HubDoors, TheFullScreenBoxAlwaysSaysWhatTheWindowIs) {
    HarnessOptions options = HubAlone(k50);
    options.realRenderer = true;
    HubFixture hub(options);
    hub.harness.Step(3);
    hub.harness.Tap(Input::Key_Escape);
    hub.harness.Tap(Input::Key_Down);
    hub.harness.Tap(Input::Key_Down);
    ASSERT_EQ(hub.State(), "FULLSCREEN");
    const PAL::Window& window = hub.game().GetWindow();
    const auto box = [&] { return hub.Object<Ludora::Sprite>("chkboxFS").GetCurrentFrameIndex(); };
    bool fullScreen = hub.game().IsFullScreen();
    EXPECT_EQ(window.HasBorder(), !fullScreen);
    EXPECT_EQ(box(), fullScreen ? 1u : 0u);
    for (int flip = 0; flip < 3; ++flip) {
        for (int32_t key : {Input::Key_Return, Input::Key_Right, Input::Key_Return}) hub.harness.Tap(key);
        fullScreen = !fullScreen;
        EXPECT_EQ(hub.State(), "FULLSCREEN");
        EXPECT_EQ(hub.game().IsFullScreen(), fullScreen) << "flip " << flip;
        EXPECT_EQ(window.HasBorder(), !fullScreen) << "flip " << flip;
        EXPECT_EQ(box(), fullScreen ? 1u : 0u) << "flip " << flip;
    }
}

// Escape anywhere in the hub opens the options page, as it opens the pause menu in a day; Escape on
// the page closes it. With the console open, Escape is the console's.
TEST(HubDoors, EscapeOpensTheOptionsPageAwayFromTheDoor) {
    Hub hub(k50);
    hub.StandAt("Day1Bed");
    hub.harness.Tap(Input::Key_Escape);
    EXPECT_EQ(hub.State(), "CONTROLS");
    EXPECT_TRUE(hub.player().paused);
    EXPECT_TRUE(hub.Object<Ludora::Sprite>("OptionsPage").GetVisible());
    hub.harness.Tap(Input::Key_Escape);
    EXPECT_EQ(hub.State(), "WALK");
    EXPECT_FALSE(hub.Object<Ludora::Sprite>("OptionsPage").GetVisible());
    EXPECT_FALSE(hub.player().paused);

    hub.PressOnce(kBackquote);
    hub.harness.Step();
    ASSERT_TRUE(hub.hub()->GetConsole().IsOpen());
    hub.harness.Tap(Input::Key_Escape);
    EXPECT_FALSE(hub.hub()->GetConsole().IsOpen());
    EXPECT_EQ(hub.State(), "WALK") << "the Escape that closed the console opened no page";
    EXPECT_FALSE(hub.Object<Ludora::Sprite>("OptionsPage").GetVisible());
}

TEST(HubDoors, HelpPagesTurnInTwelveFramesAtSixtyAndStopAtTheirEnds) {
    Hub hub(k60, 3);
    hub.StandAt("HowD");
    hub.harness.Tap(Input::Key_Return);
    EXPECT_EQ(hub.State(), "HOWSCREEN");
    Ludora::Sprite& page = hub.Object<Ludora::Sprite>("HowPage");
    EXPECT_TRUE(page.GetVisible());
    EXPECT_EQ(page.GetPosition(), Math::Point2D(0.0f, 0.0f));
    EXPECT_EQ(page.GetCurrentFrameIndex(), 0u);
    const MenuPages& pages = hub.hub()->GetPages();

    hub.harness.Tap(Input::Key_Left);
    EXPECT_FALSE(pages.IsTurning()) << "no page before the first";
    EXPECT_EQ(pages.GetHelpPage(), 0);

    // A turn: six frames fading out, the page changes, six frames fading in; keys wait meanwhile.
    for (int turn = 1; turn <= 3; ++turn) {
        hub.PressOnce(Input::Key_Right);
        ASSERT_TRUE(pages.IsTurning());
        int frames = 0;
        while (pages.IsTurning() && frames < 40) {
            if (frames == 2) hub.harness.Press(Input::Key_Right);  // ignored during the turn
            hub.harness.Step();
            hub.harness.Release(Input::Key_Right);
            ++frames;
            if (frames == 5) {
                EXPECT_EQ(page.GetCurrentFrameIndex(), uint32_t(turn - 1));
            }
            if (frames == 6) {
                EXPECT_EQ(page.GetCurrentFrameIndex(), uint32_t(turn));
            }
        }
        EXPECT_EQ(frames, 12);
        EXPECT_EQ(pages.GetHelpPage(), turn);
        EXPECT_EQ(page.GetOpacity(), 1.0f);
    }
    // Page 3 with three levels unlocked: the lock of the fourth page lies over it.
    EXPECT_TRUE(hub.Object<Ludora::Sprite>("HowLock3").GetVisible());
    EXPECT_FALSE(hub.Object<Ludora::Sprite>("HowLock1").GetVisible());
    constexpr const char* kLocks[] = {"HowLock1", "HowLock2", "HowLock3"};
    for (const std::string& fault : WendleTesting::ScreenChecks::AbovePage(*hub.harness.GetLevel(), "HowPage", kLocks))
        ADD_FAILURE() << fault;
    hub.harness.Tap(Input::Key_Right);
    EXPECT_FALSE(pages.IsTurning()) << "no page after the last";
    EXPECT_EQ(pages.GetHelpPage(), 3);
    // Back to page 2: the second lock only.
    hub.harness.Tap(Input::Key_Left);
    hub.harness.Step(12);
    EXPECT_EQ(pages.GetHelpPage(), 2);
    EXPECT_FALSE(hub.Object<Ludora::Sprite>("HowLock1").GetVisible());
    EXPECT_TRUE(hub.Object<Ludora::Sprite>("HowLock2").GetVisible());
    EXPECT_FALSE(hub.Object<Ludora::Sprite>("HowLock3").GetVisible());

    hub.harness.Tap(Input::Key_Escape);
    EXPECT_EQ(hub.State(), "WALK");
    EXPECT_FALSE(page.GetVisible());
    EXPECT_FALSE(hub.Object<Ludora::Sprite>("HowLock2").GetVisible());
    EXPECT_FALSE(hub.player().paused);
}

TEST(HubDoors, LocksFollowThePageAndTheLockNumber) {
    const struct {
        int32_t u;
        bool page2[3];
        bool page3[3];
    } cases[] = {{1, {true, true, false}, {false, false, true}},
                 {3, {false, true, false}, {false, false, true}},
                 {4, {false, false, false}, {false, false, true}},
                 {5, {false, false, false}, {false, false, false}}};
    for (const auto& c : cases) {
        for (int32_t lock = 1; lock <= 3; ++lock) {
            EXPECT_EQ(MenuPages::LockShown(lock, 2, c.u), c.page2[lock - 1]) << "u " << c.u << " lock " << lock;
            EXPECT_EQ(MenuPages::LockShown(lock, 3, c.u), c.page3[lock - 1]) << "u " << c.u << " lock " << lock;
            for (int32_t page : {0, 1}) EXPECT_FALSE(MenuPages::LockShown(lock, page, c.u));
        }
    }
}

// At the game's own 50 frames a second: the help turn, the credits and the way out.
TEST(HubDoors, CreditsTheExitAndTheHelpTurnAtFifty) {
    Hub hub(k50, 2);
    hub.StandAt("HowD");
    hub.harness.Tap(Input::Key_Return);
    hub.PressOnce(Input::Key_Right);
    int frames = 0;
    while (hub.hub()->GetPages().IsTurning() && frames < 40) {
        hub.harness.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 10) << "five frames out, five in";
    hub.harness.Tap(Input::Key_Escape);
    ASSERT_EQ(hub.State(), "WALK");

    hub.StandAt("CreditsD");
    hub.harness.Tap(Input::Key_Return);
    EXPECT_EQ(hub.State(), "CREDITS");
    EXPECT_TRUE(hub.player().paused);
    Ludora::Sprite& credits = hub.Object<Ludora::Sprite>("CreditsPage");
    EXPECT_TRUE(credits.GetVisible());
    EXPECT_EQ(credits.GetPosition(), Math::Point2D(0.0f, 0.0f));
    const struct {
        int32_t key;
        uint32_t frame;
    } turns[] = {{Input::Key_Right, 1}, {Input::Key_Right, 1}, {Input::Key_Left, 0}, {Input::Key_Left, 0}};
    for (const auto& turn : turns) {
        hub.harness.Tap(turn.key);
        EXPECT_EQ(credits.GetCurrentFrameIndex(), turn.frame);
    }
    hub.harness.Tap(Input::Key_Escape);
    EXPECT_EQ(hub.State(), "WALK");
    EXPECT_FALSE(credits.GetVisible());
    EXPECT_FALSE(hub.player().paused);

    // The exit door posts the quit message; the orderly shut-down then writes the progress file.
    PAL::PumpMessages();
    hub.game().levelsUnlocked = 5;
    hub.StandAt("ExitD");
    hub.PressOnce(Input::Key_Return);
    EXPECT_FALSE(PAL::PumpMessages()) << "the quit message is waiting";
    ASSERT_TRUE(hub.harness.ReadProgressFile().has_value());
    EXPECT_EQ(hub.harness.ReadProgressFile()->rfind("0\r\n2\r\n", 0), 0u) << "the file the game started with";
    hub.harness.Shutdown();
    const std::optional<std::string> progress = hub.harness.ReadProgressFile();
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(progress->rfind("0\r\n5\r\n", 0), 0u) << "the jump key, then the unlocked levels now";
}

// ---- The cheat console

TEST(HubConsole, TypingShowsTheLineAndOnlyWordsAct) {
    Hub hub(k60, 3);
    Ludora::Text& prompt = hub.Object<Ludora::Text>("CmdPrompt");
    Ludora::Text& notice = hub.Object<Ludora::Text>("CheatEnabled");
    const CheatConsole& console = hub.hub()->GetConsole();
    const int32_t shoe = hub.player().currentShoe;

    hub.PressOnce(kBackquote);
    hub.harness.Step();
    ASSERT_TRUE(console.IsOpen());
    EXPECT_EQ(prompt.GetText(), "_");
    EXPECT_TRUE(prompt.GetVisible());
    EXPECT_TRUE(hub.Object<Ludora::Sprite>("CmdPromptBox").GetVisible());
    EXPECT_TRUE(hub.player().paused);
    const struct {
        int32_t key;
        const char* shown;
    } typing[] = {{Input::Key_A + 3, "d_"}, {Input::Key_A + 8, "di_"}, {CheatConsole::kBackspaceKey, "d_"},
                  {Input::Key_A + 4, "de_"}, {CheatConsole::kBackspaceKey, "d_"}, {CheatConsole::kBackspaceKey, "_"},
                  {CheatConsole::kBackspaceKey, "_"}, {Input::Key_A + 3, "d_"}, {Input::Key_A + 4, "de_"}};
    for (const auto& t : typing) {
        hub.harness.Tap(t.key);
        EXPECT_EQ(prompt.GetText(), t.shown);
    }
    EXPECT_EQ(hub.player().currentShoe, shoe) << "the letters typed are not shoe keys while the console is open";
    hub.harness.Tap(Input::Key_Return);
    EXPECT_FALSE(console.IsOpen());
    EXPECT_FALSE(prompt.GetVisible());
    EXPECT_FALSE(hub.player().paused);
    EXPECT_EQ(console.GetLastWord(), CheatConsole::Word::None) << "\"de\" is no word";
    EXPECT_FALSE(notice.GetVisible());
    EXPECT_EQ(hub.State(), "WALK") << "the Return that closed the console opened no door";

    // A line longer than the console takes, closed by Escape: nothing is tried.
    hub.PressOnce(kBackquote);
    hub.harness.Step();
    hub.Type(std::string(40, 'x'));
    EXPECT_EQ(console.GetLine().size(), CheatConsole::kMaxLength);
    hub.harness.Tap(Input::Key_Escape);
    EXPECT_FALSE(console.IsOpen());
    EXPECT_EQ(console.GetLastWord(), CheatConsole::Word::None);

    // Words act on the game and the player.
    struct Cheat {
        const char* word;
        bool shifted;
        CheatConsole::Word expected;
    };
    const Cheat cheats[] = {{"unlockall", false, CheatConsole::Word::UnlockAll},
                            {"jumphigh", false, CheatConsole::Word::JumpHigh},
                            {"runfast", false, CheatConsole::Word::RunFast},
                            {"morejumps", false, CheatConsole::Word::MoreJumps},
                            {"stamina", false, CheatConsole::Word::Stamina},
                            {"debug", true, CheatConsole::Word::Debug}};
    for (const Cheat& cheat : cheats) {
        hub.PressOnce(kBackquote);
        hub.harness.Step();
        hub.Type(cheat.word, cheat.shifted);
        hub.harness.Tap(kBackquote);  // the backquote closes and tries, as Return does
        EXPECT_EQ(console.GetLastWord(), cheat.expected) << cheat.word;
        EXPECT_TRUE(notice.GetVisible()) << cheat.word;
    }
    EXPECT_EQ(hub.game().levelsUnlocked, 7);
    EXPECT_EQ(hub.player().jumpForce, 3200.0);
    EXPECT_EQ(hub.player().moveForce, 400.0);
    EXPECT_EQ(hub.player().maxJumps, 5);
    EXPECT_EQ(hub.player().WornShoe().maxStamina, 100.0);
    EXPECT_EQ(hub.player().WornShoe().stamina, 100.0);
    for (const char* name : {"StateDisplay", "CheckpointDisplay", "VelocityX"})
        EXPECT_TRUE(hub.Object<Ludora::Text>(name).GetVisible()) << name;

    // "DIE" typed in capitals: the player dies; the notice goes on the first frame past one second.
    hub.PressOnce(kBackquote);
    hub.harness.Step();
    hub.Type("die", true);
    hub.PressOnce(Input::Key_Return);
    const float acceptedAt = hub.hub()->GetClock();
    EXPECT_EQ(console.GetLastWord(), CheatConsole::Word::Die);
    EXPECT_EQ(hub.player().actionCode, PlayerClass::kDead);
    while (hub.hub()->GetClock() - acceptedAt <= CheatConsole::kNoticeSeconds) {
        EXPECT_TRUE(notice.GetVisible()) << hub.hub()->GetClock() - acceptedAt;
        hub.harness.Step();
    }
    EXPECT_FALSE(notice.GetVisible());

    // The hub puts the dead player back at its spawn; the cheats on the player outlive the respawn.
    ASSERT_TRUE(hub.harness.StepUntil([&] { return hub.player().actionCode != PlayerClass::kDead; }, 400));
    hub.harness.Step(2);
    EXPECT_TRUE(hub.player().GetVisible());
    EXPECT_NEAR(hub.player().GetPositionX(), hub.game().hubSpawnPosition.x, 1.0f);
    EXPECT_EQ(hub.player().jumpForce, 3200.0);
    EXPECT_EQ(hub.player().moveForce, 400.0);
}

TEST(HubConsole, WordsAreKnownWithoutRegardToCase) {
    const struct {
        const char* line;
        CheatConsole::Word word;
    } cases[] = {{"restart", CheatConsole::Word::Restart}, {"UnLockAll", CheatConsole::Word::UnlockAll},
                 {"DIE", CheatConsole::Word::Die},          {"die ", CheatConsole::Word::None},
                 {"de", CheatConsole::Word::None},          {"", CheatConsole::Word::None},
                 {"debugs", CheatConsole::Word::None},      {"Stamina", CheatConsole::Word::Stamina}};
    for (const auto& c : cases) EXPECT_EQ(CheatConsole::WordOf(c.line), c.word) << '"' << c.line << '"';
}

// ---- Respawn

// Counts the respawn sounds the game's objects play while it lives.
class RespawnSounds {
public:
    RespawnSounds() {
        Count() = 0;
        SetSoundPlayWatcher([](const Ludora::Sound& sound) { Count() += sound.GetName() == "Respawn"; });
    }
    ~RespawnSounds() { SetSoundPlayWatcher(nullptr); }
    RespawnSounds(const RespawnSounds&) = delete;
    RespawnSounds& operator=(const RespawnSounds&) = delete;
    static int& Count() {
        static int count = 0;
        return count;
    }
};

// The hub puts a dead player back at its spawn and plays the respawn sound once for each death.
TEST(HubRespawn, EachRespawnPlaysTheRespawnSoundOnce) {
    Hub hub(k50);
    Ludora::GameObjectList sounds;
    hub.harness.GetLevel()->GetLayer("layer1")->GetGameObjectsByName("Respawn", sounds);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(dynamic_cast<Ludora::Sound*>(sounds.front().Get()), nullptr);

    const RespawnSounds played;
    for (int death = 1; death <= 2; ++death) {
        SCOPED_TRACE(testing::Message() << "death " << death);
        hub.player().PlayerSetDead();
        ASSERT_TRUE(hub.harness.StepUntil([&] { return hub.player().IsRespawnPending(); }, 100));
        EXPECT_EQ(RespawnSounds::Count(), death - 1) << "not before the player is back";
        ASSERT_TRUE(hub.harness.StepUntil([&] { return !hub.player().IsRespawnPending(); }, 5));
        hub.harness.Step(30);
        EXPECT_EQ(RespawnSounds::Count(), death);
        EXPECT_NEAR(hub.player().GetPositionX(), hub.game().hubSpawnPosition.x, 1.0f);
    }
    EXPECT_TRUE(hub.NoErrorInTitle()) << hub.harness.GetTitle();
}

}  // namespace
