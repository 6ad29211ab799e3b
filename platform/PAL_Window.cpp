#include "platform/PAL_Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/Core_FileNotice.h"
#include "core/Core_Path.h"
#include "platform/PAL_Error.h"
#include "platform/PAL_Icon.h"

namespace PAL
{
namespace
{
const char* const kWindowDataKey = "PAL::Window";
bool g_PostedDuringPump = false;

GLAttributes& Attributes()
{
    static GLAttributes attributes;
    return attributes;
}

void ApplyGLAttributes(const GLAttributes& a, bool multisample)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? a.samples : 0);
}

// A hangup (the terminal the program was started from closed, the session logged out) ends it as
// SIGTERM and SIGINT do, which SDL turns into the quit message: in order, so that what the
// application keeps at its end is kept. The handler only notes it; the pump posts the quit.
volatile std::sig_atomic_t g_HungUp = 0;

void NoteHangUp(int)
{
    g_HungUp = 1;
}

// As SDL does for SIGTERM, a hangup the process was told to ignore (nohup) stays ignored.
void QuitOnHangUp()
{
    struct sigaction present = {};
    if (sigaction(SIGHUP, nullptr, &present) != 0 || present.sa_handler != SIG_DFL)
        return;
    struct sigaction action = {};
    action.sa_handler = &NoteHangUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

// The events subsystem stays up for the whole process once the pump or PostQuit needs it, so a
// quit posted before or between windows is not lost.
bool EnsureEvents()
{
    static const bool ok = [] {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            return false;
        QuitOnHangUp();
        return true;
    }();
    return ok;
}

// An X error (a request on a window destroyed from outside) or a cut connection (the client
// killed, the server gone) would end the process inside Xlib, before the application could keep
// anything. Instead the handlers note the loss and return, and the pump answers as for the quit
// message: the program ends the way a closed window ends it. A connection Xlib has given up
// ignores later requests, so that orderly end touches nothing that is gone.
std::atomic<bool> g_DisplayLost{false};

void NoteDisplayLost(const char* what)
{
    if (g_DisplayLost.exchange(true))
        return;
    std::fprintf(stderr, "%s: the program ends as when its window is closed\n", what);
    std::fflush(stderr);
}

// Replaces SDL's handler, which restores the desktop's display mode and lets Xlib end the
// process: the orderly end restores the mode itself.
int NoteXError(Display* display, XErrorEvent* error)
{
    char reason[160] = "";
    XGetErrorText(display, error->error_code, reason, sizeof reason);
    char what[256];
    std::snprintf(what, sizeof what, "The display reported an error on request %d.%d (%s)", error->request_code,
                  error->minor_code, reason);
    NoteDisplayLost(what);
    return 0;
}

#if LUD_HAS_X_IO_EXIT_HANDLER
// Xlib calls the exit handler after this one; neither ends the process.
int IgnoreXIOError(Display*)
{
    return 0;
}

void NoteXIOErrorExit(Display* display, void*)
{
    char what[256];
    std::snprintf(what, sizeof what, "The connection to the display \"%s\" was lost", DisplayString(display));
    NoteDisplayLost(what);
}
#endif

// Takes over X's error handling once SDL has set up its own, and the end of the connection that
// a window is on. (Without an exit handler in Xlib, a lost connection still ends the process.)
void WatchDisplayOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    static Display* watched = nullptr;
    if (info.info.x11.display == watched)
        return;
    watched = info.info.x11.display;
    XSetErrorHandler(&NoteXError);
#if LUD_HAS_X_IO_EXIT_HANDLER
    XSetIOErrorHandler(&IgnoreXIOError);
    XSetIOErrorExitHandler(watched, &NoteXIOErrorExit, nullptr);
#endif
}

bool IsSet(const char* value)
{
    return value && *value;
}

// The drivers SDL may try when SDL_VIDEODRIVER names none: those whose display the environment
// names, in SDL's own order. A driver without its display would only fail (Wayland's library
// prints a complaint for every try); those that need no display named (offscreen, dummy, a text
// console's KMSDRM) are the user's to name. With none, starting video fails with the program's
// own report.
Core::String DriversWithADisplay()
{
    static const struct
    {
        const char* driver;
        const char* variable;
    } kDisplays[] = {{"x11", "DISPLAY"}, {"wayland", "WAYLAND_DISPLAY"}};
    Core::String drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    {
        const char* driver = SDL_GetVideoDriver(i);
        for (const auto& display : kDisplays)
        {
            if (!driver || SDL_strcasecmp(driver, display.driver) != 0 || !IsSet(SDL_getenv(display.variable)))
                continue;
            if (!drivers.empty())
                drivers += ',';
            drivers += driver;
        }
    }
    return drivers;
}

// The variables that choose the display, as SDL reads them.
struct DisplayNames
{
    std::string x11, wayland, driver;

    static DisplayNames Now()
    {
        auto read = [](const char* name) { return std::string(IsSet(SDL_getenv(name)) ? SDL_getenv(name) : ""); };
        return {read("DISPLAY"), read("WAYLAND_DISPLAY"), read("SDL_VIDEODRIVER")};
    }
    bool operator==(const DisplayNames&) const = default;
};

// Starts SDL's video on the drivers a user names in SDL_VIDEODRIVER, or else on those whose display
// is named; false with SDL's reason (empty when no driver was tried) when none starts.
bool StartVideo(const DisplayNames& names, Core::String& reason)
{
    const Core::String drivers = !names.driver.empty() ? Core::String(names.driver) : DriversWithADisplay();
    reason.clear();
    if (drivers.empty())
        return false;
    if (names.driver.empty())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // An X server that resets when its last client leaves refuses connections for a moment: X
    // alone is tried again briefly (it fails silently) before the start counts as failed. Any
    // other choice is tried once.
    const int attempts = SDL_strcasecmp(drivers.c_str(), "x11") == 0 ? 4 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (attempt > 0)
            SDL_Delay(50);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
    }
    reason = SDL_GetError();
    return false;
}

Core::String DisplayVariable(const char* name, const char* value)
{
    Core::String text(name);
    if (value && *value)
        text += Core::String(" is \"") + value + "\"";
    else
        text += " is not set";
    return text;
}
} // namespace

Core::String DescribeNoDisplay(const char* x11Display, const char* waylandDisplay, const char* reason)
{
    Core::String text("No display could be opened (");
    if ((!x11Display || !*x11Display) && (!waylandDisplay || !*waylandDisplay))
        text += "neither DISPLAY nor WAYLAND_DISPLAY is set";
    else
        text += DisplayVariable("DISPLAY", x11Display) + "; " + DisplayVariable("WAYLAND_DISPLAY", waylandDisplay);
    text += ")";
    if (reason && *reason)
        text += Core::String(": ") + reason;
    return text;
}

void SetGLAttributes(const GLAttributes& attributes)
{
    Attributes() = attributes;
}

GLAttributes GetGLAttributes()
{
    return Attributes();
}

VideoSession::VideoSession()
{
    // Closing the last window is a close request for the application to judge, not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A display that could not be reached is not tried again by a later session while the
    // variables that name it stay the same: each try may print a library's complaint.
    static std::optional<DisplayNames> failedFor;
    static std::string failure;
    const DisplayNames names = DisplayNames::Now();
    if (failedFor == names)
    {
        m_Failure = Core::String(failure);
        return;
    }
    Core::String reason;
    m_Valid = StartVideo(names, reason);
    if (!m_Valid)
    {
        m_Failure = DescribeNoDisplay(names.x11.c_str(), names.wayland.c_str(), reason.c_str());
        failedFor = names;
        failure = m_Failure.ToStd();
        return;
    }
    failedFor.reset();
    // Once started, video stays up for the process: every stop and start would reconnect to the
    // display (and could meet such a reset).
    static bool keptAlive = false;
    if (!keptAlive)
        keptAlive = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

VideoSession::~VideoSession()
{
    if (m_Valid)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ClientPlacement PlaceClientRect(int32_t width, int32_t height, int32_t workWidth, int32_t workHeight)
{
    ClientPlacement p;
    if (width < workWidth && height < workHeight)
    {
        p.left = (workWidth - width) / 2;
        p.top = (workHeight - height) / 2;
    }
    return p;
}

Window::Window(int32_t width, int32_t height)
{
    if (!m_Video.IsValid())
    {
        KeepFailure("SDL_InitSubSystem", m_Video.GetFailure(), __LINE__);
        return;
    }
    SDL_Rect work = {0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &work) != 0)
        SDL_GetDisplayBounds(0, &work);
    const ClientPlacement place = PlaceClientRect(width, height, work.w, work.h);

    const GLAttributes& a = Attributes();
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    ApplyGLAttributes(a, a.samples > 0);
    int32_t createLine = __LINE__ + 1;
    m_Handle = SDL_CreateWindow("", work.x + place.left, work.y + place.top, width, height, flags);
    if (!m_Handle && a.samples > 0)
    {
        // No multisampled visual: a plain one still gives a working window.
        ApplyGLAttributes(a, false);
        createLine = __LINE__ + 1;
        m_Handle = SDL_CreateWindow("", work.x + place.left, work.y + place.top, width, height, flags);
    }
    if (m_Handle)
    {
        SDL_SetWindowData(m_Handle, kWindowDataKey, this);
        WatchDisplayOf(m_Handle);
    }
    else // SDL's own reason, kept before a later call (a GL context on no window) replaces it
        KeepFailure("SDL_CreateWindow", SDL_GetError(), createLine);
}

void Window::KeepFailure(const char* call, const Core::String& text, int32_t line)
{
    m_FailedCall = call;
    m_FailureText = text;
    m_FailureLine = line;
}

void Window::ReportCreationFailure() const
{
    // The context's line is the one before the call it names.
    SetErrorContext(m_FailedCall ? m_FailedCall : "SDL_CreateWindow", "PAL::Window::Window", m_FailureLine - 1,
                    "PAL_Window");
    ReportFailure(m_FailedCall ? m_FailureText : Core::String("The window was destroyed"));
}

Window::~Window()
{
    Destory();
}

void Window::Destory()
{
    m_PixelFormat = 0;
    if (!m_Handle)
        return;
    // On a lost display SDL's teardown of a window waits for X events that never come (and reads
    // the state of a window that may be gone): the window goes with the connection at the exit.
    if (g_DisplayLost)
    {
        SDL_SetWindowData(m_Handle, kWindowDataKey, nullptr);
        m_Handle = nullptr;
        return;
    }
    if (SDL_GL_GetCurrentContext() && SDL_GL_GetCurrentWindow() == m_Handle)
    {
        SetErrorContext("SDL_GL_MakeCurrent", "PAL::Window::Destory", __LINE__, "PAL_Window");
        if (SDL_GL_MakeCurrent(m_Handle, nullptr) != 0)
            ReportFailure(SDL_GetError());
    }
    SDL_SetWindowData(m_Handle, kWindowDataKey, nullptr);
    SDL_DestroyWindow(m_Handle);
    m_Handle = nullptr;
}

void Window::SetBorder(bool on)
{
    m_Decorations = on;
    ApplyStyle();
}

void Window::SetMaximizeBox(bool on)
{
    m_MaximizeBox = on;
    ApplyStyle();
}

void Window::SetSizingFrame(bool on)
{
    m_SizingFrame = on;
    ApplyStyle();
}

void Window::SetMinimizeBox(bool on)
{
    m_MinimizeBox = on;
    ApplyStyle();
}

void Window::SetCaption(bool on)
{
    m_Caption = on;
    ApplyStyle();
}

void Window::ApplyStyle()
{
    if (!m_Handle)
        return;
    // SDL expresses the frame as bordered and resizable; the minimise and maximise boxes are the
    // window manager's and are kept as switches only.
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Handle, &w, &h);
    SDL_SetWindowBordered(m_Handle, (m_Decorations && m_Caption) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(m_Handle, (m_Decorations && m_SizingFrame) ? SDL_TRUE : SDL_FALSE);
    int nw = 0, nh = 0;
    SDL_GetWindowSize(m_Handle, &nw, &nh);
    if (nw != w || nh != h)
        SDL_SetWindowSize(m_Handle, w, h);
}

void Window::SetTopmost(bool on)
{
    if (m_Handle)
        SDL_SetWindowAlwaysOnTop(m_Handle, on ? SDL_TRUE : SDL_FALSE);
}

void Window::Show(bool show)
{
    m_Shown = show;
    if (!m_Handle)
        return;
    if (show)
        SDL_ShowWindow(m_Handle);
    else
        SDL_HideWindow(m_Handle);
}

void Window::SetClientSize(int32_t width, int32_t height)
{
    if (m_Handle)
        SDL_SetWindowSize(m_Handle, width, height);
}

void Window::GetClientSize(int32_t& width, int32_t& height) const
{
    int w = 0, h = 0;
    if (m_Handle)
        SDL_GetWindowSize(m_Handle, &w, &h);
    width = w;
    height = h;
}

// SDL places client areas; the window rectangle starts at the frame's outer corner.
static void FrameOffset(SDL_Window* handle, int& left, int& top)
{
    int bottom = 0, right = 0;
    left = 0;
    top = 0;
    if (SDL_GetWindowBordersSize(handle, &top, &left, &bottom, &right) != 0)
    {
        left = 0;
        top = 0;
    }
}

void Window::SetPosition(int32_t x, int32_t y)
{
    if (!m_Handle)
        return;
    int left = 0, top = 0;
    FrameOffset(m_Handle, left, top);
    SDL_SetWindowPosition(m_Handle, x + left, y + top);
}

void Window::GetPosition(int32_t& x, int32_t& y) const
{
    int px = 0, py = 0, left = 0, top = 0;
    if (m_Handle)
    {
        SDL_GetWindowPosition(m_Handle, &px, &py);
        FrameOffset(m_Handle, left, top);
    }
    x = px - left;
    y = py - top;
}

void Window::SetTitle(const Core::String& text)
{
    m_Title = text;
    if (m_Handle)
        SDL_SetWindowTitle(m_Handle, m_Title.c_str());
}

void Window::SetIcon(const Core::String& path)
{
    m_IconPath = path;
    if (!m_Handle)
        return;
    if (SDL_Surface* icon = LoadIconFile(path))
    {
        SDL_SetWindowIcon(m_Handle, icon);
        SDL_FreeSurface(icon);
        return;
    }
    if (path.empty())
        return;
    struct stat info = {};
    const bool found = ::stat(Core::NativePath(path.View()).c_str(), &info) == 0;
    Core::NoteUnreadableFile("picture", path.View(),
                             !found ? std::strerror(errno)
                             : S_ISDIR(info.st_mode)
                                 ? "it is a folder"
                                 : "it is not an icon that can be read (damaged, or over 4 MiB)");
}

void Window::HandleCloseRequest()
{
    if (m_OnClose)
    {
        bool cancel = false;
        m_OnClose(this, &cancel);
        if (cancel)
            return;
    }
    PostQuit();
}

void Window::RequestClose()
{
    if (!m_Handle)
        return;
    SDL_Event close = {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(m_Handle);
    SDL_PushEvent(&close);
}

Window* Window::FromWindowId(uint32_t id)
{
    SDL_Window* handle = SDL_GetWindowFromID(id);
    return handle ? static_cast<Window*>(SDL_GetWindowData(handle, kWindowDataKey)) : nullptr;
}

bool IsDisplayLost()
{
    return g_DisplayLost;
}

bool PumpMessages()
{
    if (g_DisplayLost)
        return false;
    if (!EnsureEvents())
        return true;
    if (g_HungUp)
    {
        g_HungUp = 0;
        PostQuit();
    }
    // SDL ends a polling round at the events that were waiting when it began; a quit that a close
    // request posts during the round is taken by another round of this same pump.
    for (int round = 0; round < 4; ++round)
    {
        g_PostedDuringPump = false;
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            if (event.type == SDL_QUIT)
                return false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            {
                if (Window* window = Window::FromWindowId(event.window.windowID))
                    window->HandleCloseRequest();
                else
                    PostQuit();
            }
        }
        if (!g_PostedDuringPump)
            break;
    }
    return !g_DisplayLost;
}

void PostQuit()
{
    if (!EnsureEvents())
        return;
    // Like the system's quit flag: a quit already waiting is not doubled, so a close request whose
    // callback also asks to exit ends the loop once and leaves nothing behind for a later loop.
    if (SDL_HasEvent(SDL_QUIT))
        return;
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) == 1)
        g_PostedDuringPump = true;
}

} // namespace PAL
