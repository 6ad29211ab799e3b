// The program `game` ended from outside while it is played, as a desktop may end it: its window
// closed by the window manager, destroyed, its connection to the display killed (as xkill does),
// the X server gone, or a signal (the terminal closed, the system shutting down, Ctrl+C). Each ends
// it as the window's close does: status 0, and the player's progress (here the jump key chosen on
// the first screens) kept in the documents folder.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Wendle_ProgramDisplay.h"
#include "Wendle_ProgramProcess.h"

namespace fs = std::filesystem;

namespace {

using ProgramTesting::Count;
using ProgramTesting::FindWindow;
using ProgramTesting::PrivateXServer;
using ProgramTesting::Process;
using ProgramTesting::XConnection;

// The first screens as a player goes through them: Space skips the logos and, on the next screen,
// chooses the space bar as the jump key; Return confirms. Space is pressed more often than needed,
// so that a slow start misses none that counts (a press more on that screen changes nothing);
// Return once, as on the hub it would take the door the player stands at.
void ChooseSpaceToJump(Display* display, ::Window window, Process& program) {
    for (int i = 0; i < 6; ++i) ProgramTesting::Press(display, window, XK_space, program);
    ProgramTesting::Press(display, window, XK_Return, program);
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
    const char* suiteDisplay = std::getenv("DISPLAY");
    if (!suiteDisplay || !*suiteDisplay) GTEST_SKIP() << "needs a display (the test suite runs under Xvfb)";
    std::optional<PrivateXServer> server;
    if (c.how == Ending::ServerEnded) {
        server.emplace();
        ASSERT_FALSE(server->Name().empty()) << "no X server of the test's own could be started (Xvfb)";
    }
    const std::string display = server ? server->Name() : std::string(suiteDisplay);

    Process program(LUD_GAME_PROGRAM, {{"DISPLAY", display}});
    ASSERT_TRUE(program.Started());
    const fs::path progressFile = program.Home() / "Documents" / "Vyx_save.txt";
    XConnection x(display);
    ASSERT_NE(x.Get(), nullptr) << "cannot open " << display;
    ::Window window = 0;
    for (int i = 0; i < 300 && !window && !program.Ended(); ++i) {
        window = FindWindow(x.Get(), DefaultRootWindow(x.Get()), "Vyx", program.Pid());
        if (!window) program.ReadUntil({}, 0.2);
    }
    ASSERT_NE(window, 0u) << "the game's window was not shown\n" << program.Output();
    ChooseSpaceToJump(x.Get(), window, program);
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
    if (server) server->End();

    ASSERT_TRUE(program.WaitForEnd(30.0)) << "still running\n" << program.Output();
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
