// The program `game` ended from outside while it is played, as a desktop may end it: its window
// closed by the window manager, destroyed, its connection to the display killed (as xkill does), or
// the X server gone. Each ends it as the window's close does: status 0, and the player's progress
// (here the jump key chosen on the first screens) kept in the documents folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Wendle_ProgramProcess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace fs = std::filesystem;

namespace {

using ProgramTesting::Count;
using ProgramTesting::Process;

// A connection of the test's own to a display. Other programs' windows may go while it looks
// through the tree: the errors that this makes are ignored.
class XConnection {
public:
    explicit XConnection(const std::string& name) : m_display(XOpenDisplay(name.c_str())) {
        XSetErrorHandler(&Ignore);
    }
    ~XConnection() { Close(); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* Get() const { return m_display; }
    void Close() {
        if (m_display) XCloseDisplay(m_display);
        m_display = nullptr;
    }

private:
    static int Ignore(Display*, XErrorEvent*) { return 0; }
    Display* m_display;
};

std::optional<long> ProcessOf(Display* display, ::Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    std::optional<long> pid;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

bool IsShownWindowOf(Display* display, ::Window window, pid_t pid, const char* title) {
    if (ProcessOf(display, window) != pid) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    char* name = nullptr;
    const bool named = XFetchName(display, window, &name) && name && std::string(name) == title;
    if (name) XFree(name);
    return named;
}

// The process's shown window with that title (SDL names the process of a window in _NET_WM_PID).
::Window FindWindow(Display* display, ::Window under, pid_t pid, const char* title) {
    if (IsShownWindowOf(display, under, pid, title)) return under;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) found = FindWindow(display, children[i], pid, title);
    if (children) XFree(children);
    return found;
}

// A key pressed and held in the window for a few frames, then let go; the program is read meanwhile.
void Press(Display* display, ::Window window, KeySym key, Process& program) {
    XKeyEvent event{};
    event.display = display;
    event.window = window;
    event.root = DefaultRootWindow(display);
    event.same_screen = True;
    event.keycode = XKeysymToKeycode(display, key);
    for (const int type : {KeyPress, KeyRelease}) {
        event.type = type;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&event));
        XSync(display, False);
        program.ReadUntil({}, 0.4);
    }
    program.ReadUntil({}, 0.6);
}

// The first screens as a player goes through them: Space skips the logos and, on the next screen,
// chooses the space bar as the jump key; Return confirms. Space is pressed more often than needed,
// so that a slow start misses none that counts (a press more on that screen changes nothing);
// Return once, as on the hub it would take the door the player stands at.
void ChooseSpaceToJump(Display* display, ::Window window, Process& program) {
    for (int i = 0; i < 6; ++i) Press(display, window, XK_space, program);
    Press(display, window, XK_Return, program);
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

// An X server of the test's own, for the case that ends it; its display number is the one it
// reports when ready.
class PrivateXServer {
public:
    PrivateXServer() {
        int ready[2];
        if (pipe(ready) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const bool spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        std::string number;
        pollfd fd{ready[0], POLLIN, 0};
        char c = 0;
        while (spawned && poll(&fd, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (!spawned) m_pid = -1;
        if (!number.empty()) m_name = ":" + number;
    }
    ~PrivateXServer() { End(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& Name() const { return m_name; }
    void End() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// A home folder of the test's own: the progress file goes to its Documents folder.
class Home {
public:
    explicit Home(const std::string& name)
        : m_folder(fs::temp_directory_path() / ("vyx-ending-" + std::to_string(getpid()) + "-" + name)) {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "Documents");
    }
    ~Home() { fs::remove_all(m_folder); }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    const fs::path& Folder() const { return m_folder; }
    fs::path ProgressFile() const { return m_folder / "Documents" / "Vyx_save.txt"; }

private:
    fs::path m_folder;
};

std::vector<std::string> ValuesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> values;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        values.push_back(text.substr(at, end - at));
    return values;
}

enum class Ending { Closed, Destroyed, ConnectionKilled, ServerEnded };

struct EndingCase {
    const char* name;
    Ending how;
    const char* named;  // the start of what the program says on standard error, or nothing
};

const EndingCase kEndings[] = {
    {"ClosedByTheWindowManager", Ending::Closed, nullptr},
    {"WindowDestroyed", Ending::Destroyed, "The display reported an error on request "},
    {"ConnectionKilled", Ending::ConnectionKilled, "The connection to the display \""},
    {"ServerEnded", Ending::ServerEnded, "The connection to the display \""},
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

    const Home home(c.name);
    Process program(LUD_GAME_PROGRAM, {{"DISPLAY", display},
                                       {"HOME", home.Folder().string()},
                                       {"XDG_CONFIG_HOME", (home.Folder() / "config").string()}});
    ASSERT_TRUE(program.Started());
    XConnection x(display);
    ASSERT_NE(x.Get(), nullptr) << "cannot open " << display;
    ::Window window = 0;
    for (int i = 0; i < 300 && !window && !program.Ended(); ++i) {
        window = FindWindow(x.Get(), DefaultRootWindow(x.Get()), program.Pid(), "Vyx");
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

    const std::vector<std::string> values = ValuesOf(home.ProgressFile());
    ASSERT_EQ(values.size(), 30u) << "the progress file " << home.ProgressFile() << "\n" << program.Output();
    EXPECT_EQ(values[0], "1") << "the jump key chosen: the space bar";
}

INSTANTIATE_TEST_SUITE_P(Endings, ProgramEnd, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

}  // namespace
