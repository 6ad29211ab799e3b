// The program `game` ended from outside while it is played, as a desktop may end it: its window
// closed by the window manager, destroyed, its connection to the display killed (as xkill does),
// the X server gone, or a signal (the terminal closed, the system shutting down, Ctrl+C). Each ends
// it as the window's close does: status 0, and the player's progress (here the jump key chosen on
// the first screens) kept in the documents folder.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Wendle_ProgramDisplay.h"
#include "Wendle_ProgramProcess.h"

namespace fs = std::filesystem;

namespace {

using ProgramTesting::Capture;
using ProgramTesting::Count;
using ProgramTesting::FindWindow;
using ProgramTesting::PrivateXServer;
using ProgramTesting::Process;
using ProgramTesting::XConnection;

// The first screens as a player goes through them, each step waiting until the screen shows that
// it was taken: the logos end by themselves on the jump-key screen (its background is the picture
// of that name in the Resources folder); Space there chooses the space bar (the screen changes: the
// choice lit, the prompt to confirm shown); Return confirms it (the screen is left for the hub).
::testing::AssertionResult ChooseSpaceToJump(Display* display, ::Window window, Process& program) {
    const fs::path resources = fs::path(LUD_GAME_PROGRAM).parent_path() / "Resources";
    const ProgramTesting::Picture background = ProgramTesting::ReadPicture(resources / "Animations" / "BGChooseJump.png");
    if (background.Empty()) return ::testing::AssertionFailure() << "the jump-key screen's picture cannot be read";
    // The choices and the prompt cover a few parts of it; the logos and the hub share nothing with it.
    const auto onTheScreen = [&](const ProgramTesting::Picture& now) {
        return ProgramTesting::Likeness(now, background) >= 0.8;
    };
    ProgramTesting::Picture unchosen;
    if (!ProgramTesting::WaitUntil(program, [&] { return onTheScreen(unchosen = Capture(display, window)); }))
        return ::testing::AssertionFailure() << "the jump-key screen was not shown\n" << program.Output();
    if (!ProgramTesting::HoldUntil(display, window, XK_space, program, [&] {
            const ProgramTesting::Picture now = Capture(display, window);
            return onTheScreen(now) && now != unchosen;
        }))
        return ::testing::AssertionFailure() << "the space bar was not chosen\n" << program.Output();
    if (!ProgramTesting::HoldUntil(display, window, XK_Return, program,
                                   [&] { return !onTheScreen(Capture(display, window)); }))
        return ::testing::AssertionFailure() << "the choice was not confirmed\n" << program.Output();
    return ::testing::AssertionSuccess();
}

// The window manager's close button: a WM_DELETE_WINDOW message to the window.
void SendClose(Display* display, ::Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

std::vector<std::string> ValuesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> values;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        values.push_back(text.substr(at, end - at));
    return values;
}

enum class Ending { Closed, Destroyed, ConnectionKilled, ServerEnded, Signalled };

struct EndingCase {
    const char* name;
    Ending how;
    const char* named;  // the start of what the program says on standard error, or nothing
    int signal = 0;     // the signal sent, for Ending::Signalled
};

const EndingCase kEndings[] = {
    {"ClosedByTheWindowManager", Ending::Closed, nullptr},
    {"WindowDestroyed", Ending::Destroyed, "The display reported an error on request "},
    {"ConnectionKilled", Ending::ConnectionKilled, "The connection to the display \""},
    {"ServerEnded", Ending::ServerEnded, "The connection to the display \""},
    // The terminal it was started from closed, or the session logged out.
    {"HungUp", Ending::Signalled, nullptr, SIGHUP},
    // The system shutting down, or kill with its default signal.
    {"Terminated", Ending::Signalled, nullptr, SIGTERM},
    // Ctrl+C in the terminal it was started from.
    {"Interrupted", Ending::Signalled, nullptr, SIGINT},
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class ProgramEnd : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ProgramEnd, EndsAsTheCloseDoesAndKeepsTheProgress) {
    const EndingCase& c = GetParam();
    // The game alone on an X server of the case's own: on a display that other tests share, their
    // windows may lie over the game's, and a capture shows what is on top.
    PrivateXServer server;
    ASSERT_FALSE(server.Name().empty()) << "no X server of the test's own could be started (Xvfb)";
    const std::string display = server.Name();

    Process program(LUD_GAME_PROGRAM, {{"DISPLAY", display}});
    ASSERT_TRUE(program.Started());
    const fs::path progressFile = program.Home() / "Documents" / "Vyx_save.txt";
    XConnection x(display);
    ASSERT_NE(x.Get(), nullptr) << "cannot open " << display;
    ::Window window = 0;
    ASSERT_TRUE(ProgramTesting::WaitUntil(program, [&] {
        return (window = FindWindow(x.Get(), DefaultRootWindow(x.Get()), "Vyx", program.Pid())) != 0;
    })) << "the game's window was not shown\n" << program.Output();
    ASSERT_TRUE(ChooseSpaceToJump(x.Get(), window, program));
    ASSERT_FALSE(program.Ended()) << program.Output();

    switch (c.how) {
    case Ending::Closed: SendClose(x.Get(), window); break;
    case Ending::Destroyed: XDestroyWindow(x.Get(), window); break;
    case Ending::ConnectionKilled: XKillClient(x.Get(), window); break;
    case Ending::ServerEnded: break;
    case Ending::Signalled: kill(program.Pid(), c.signal); break;
    }
    XSync(x.Get(), False);
    x.Close();
    if (c.how == Ending::ServerEnded) server.End();

    ASSERT_TRUE(program.WaitForEnd(ProgramTesting::kHangSeconds)) << "still running\n" << program.Output();
    EXPECT_EQ(program.ExitStatus(), 0) << program.Output();
    const std::string ends = ": the program ends as when its window is closed\n";
    EXPECT_EQ(Count(program.Output(), ends), c.named ? 1 : 0) << program.Output();
    if (c.named) {
        EXPECT_EQ(Count(program.Output(), c.named), 1) << program.Output();
    }
    EXPECT_EQ(Count(program.Output(), "X Error"), 0) << program.Output();
    EXPECT_EQ(Count(program.Output(), "X connection"), 0) << program.Output();

    const std::vector<std::string> values = ValuesOf(progressFile);
    ASSERT_EQ(values.size(), 30u) << "the progress file " << progressFile << "\n" << program.Output();
    EXPECT_EQ(values[0], "1") << "the jump key chosen: the space bar";
}

INSTANTIATE_TEST_SUITE_P(Endings, ProgramEnd, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

}  // namespace
