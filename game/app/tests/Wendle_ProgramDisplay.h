#pragma once
// The display as the program tests reach it: an X server of a test's own (with core fonts or
// without), a connection to a display, and the windows and keys a desktop's tools see and send.

#include <X11/Xlib.h>

#include <sys/types.h>

#include <filesystem>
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

// A key pressed and held in the window for a moment, then let go; the program is read meanwhile.
void Press(Display* display, ::Window window, KeySym key, Process& program);

}  // namespace ProgramTesting
