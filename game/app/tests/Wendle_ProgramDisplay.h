#pragma once
// The display as the program tests reach it: an X server of a test's own (with core fonts or
// without), a connection to a display, and the windows and keys a desktop's tools see and send.

#include <X11/Xlib.h>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ProgramTesting {

class Process;

// A folder holding one bitmap font of its own, listed for an X server's font path: a server given
// it has core fonts whatever fonts the machine has. The font has the usual 12-point medium face of
// the ASCII letters.
void WriteCoreFontFolder(const std::filesystem::path& folder);

// An X server of the test's own (Xvfb), started with the arguments given after the screen's; its
// display number is the one it reports when ready. Ended with the object.
class PrivateXServer {
public:
    explicit PrivateXServer(const std::vector<std::string>& arguments = {});
    ~PrivateXServer() { End(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N", or empty when no server could be started.
    const std::string& Name() const { return m_name; }
    void End();

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// A connection of the test's own to a display. Other programs' windows may go while it looks
// through the tree: the errors that this makes are ignored.
class XConnection {
public:
    explicit XConnection(const std::string& name);
    ~XConnection() { Close(); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* Get() const { return m_display; }
    void Close();

private:
    Display* m_display;
};

// The first shown window with that title under the given one; when pid is positive, only a window
// of that process (SDL names the process of a window in _NET_WM_PID). 0 when there is none.
::Window FindWindow(Display* display, ::Window under, const char* title, pid_t pid = 0);

// How long a test waits for what a program or a server should show before it takes it as hung:
// long enough for the sanitizer build on a machine many times slower than a desktop.
constexpr double kHangSeconds = 120.0;

// A picture as 8-bit RGB, row by row: a window's as the X server holds it (what a screenshot of it
// shows), or a PNG file's.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    bool Empty() const { return rgb.empty(); }
    bool operator==(const Picture&) const = default;
};

// Empty when the window cannot be read (it is gone, or not shown).
Picture Capture(Display* display, ::Window window);
// Empty when the file cannot be read as a PNG.
Picture ReadPicture(const std::filesystem::path& file);
// The share of pixels of two pictures of one size whose channels differ by at most the tolerance;
// 0 when their sizes differ.
double Likeness(const Picture& a, const Picture& b, int tolerance = 8);

// Holds the key down in the window until the program shows that it took it (`taken` holds), the
// program ends or kHangSeconds are up, then lets it go: the program reads its keys once a frame, and
// a frame of a busy machine outlasts any fixed hold. True when `taken` held. The program's output is
// read meanwhile.
bool HoldUntil(Display* display, ::Window window, KeySym key, Process& program, const std::function<bool()>& taken);
// Presses and lets go of the key at once: for a window that reads its key events one by one (a
// message box), where a press is never lost.
void Tap(Display* display, ::Window window, KeySym key);
// Reads the program's output until `shown` holds, the program ends or kHangSeconds are up; true when
// `shown` held.
bool WaitUntil(Process& program, const std::function<bool()>& shown);

}  // namespace ProgramTesting
