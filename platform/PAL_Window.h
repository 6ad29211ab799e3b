#pragma once
// The application's top-level window on SDL2: one window per application, created hidden, whose
// SDL_Window* an OpenGL context is created on. GL attributes are fixed before the window exists
// (PAL::SetGLAttributes); SetPixelFormat only records the chosen index.

#include <cstdint>

#include "core/Core_String.h"

struct SDL_Window;

namespace PAL
{

// Framebuffer attributes applied to every window created after the call (SDL fixes them at
// window creation). Defaults: 24 depth bits, 8 stencil bits, double buffered, no multisampling.
struct GLAttributes
{
    int32_t depthBits = 24;
    int32_t stencilBits = 8;
    int32_t samples = 0;
};
void SetGLAttributes(const GLAttributes& attributes);
GLAttributes GetGLAttributes();

// Start of SDL's video subsystem; a window holds one for its life. The renderer may hold its own
// to query displays before any window exists. Once started, video stays up until the process ends.
// Unless SDL_VIDEODRIVER names drivers, only those whose display the environment names are tried
// (x11 for DISPLAY, wayland for WAYLAND_DISPLAY), and a display that failed is not tried again
// while those variables stay the same: SDL would otherwise try every driver it has, some printing
// a complaint for each try, and settle for its offscreen one, so that a program without a display
// ran on with nothing to see.
class VideoSession
{
public:
    VideoSession();
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;
    bool IsValid() const { return m_Valid; }
    // Why video could not start, naming the display asked for; empty once started.
    const Core::String& GetFailure() const { return m_Failure; }

private:
    bool m_Valid = false;
    Core::String m_Failure;
};

// The text of a failure to reach any display: the display variables as set, and SDL's reason.
Core::String DescribeNoDisplay(const char* x11Display, const char* waylandDisplay, const char* reason);

// Where a client rectangle of width x height goes in a work area: centred when both fit strictly.
struct ClientPlacement
{
    int32_t left = 0;
    int32_t top = 0;
};
ClientPlacement PlaceClientRect(int32_t width, int32_t height, int32_t workWidth, int32_t workHeight);

class Window
{
public:
    // Called on a close request with a cancel flag that starts false; setting it keeps the window.
    using CloseCallback = void (*)(Window* window, bool* cancel);

    Window(int32_t width, int32_t height);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Unbinds the current GL context from this window and destroys it; safe to call repeatedly.
    void Destory();

    // Ends the process with the failure report of a window that could not be made (no display, or
    // SDL refused the window), with SDL's own reason. Only for a window whose handle is null.
    [[noreturn]] void ReportCreationFailure() const;

    // The SDL window (null when creation failed or after Destory). SDL has no device context:
    // GetDeviceContext answers the same window, which is what GL contexts and swaps bind to.
    SDL_Window* GetHandle() const { return m_Handle; }
    SDL_Window* GetDeviceContext() const { return m_Handle; }

    void SetPixelFormat(int32_t index) { m_PixelFormat = index; }
    int32_t GetPixelFormat() const { return m_PixelFormat; }

    void SetBorder(bool on);
    void SetMaximizeBox(bool on);
    void SetSizingFrame(bool on);
    void SetMinimizeBox(bool on);
    void SetCaption(bool on);
    // Applies the style switches; never changes the client size.
    void ApplyStyle();
    bool HasBorder() const { return m_Decorations; }
    bool HasMaximizeBox() const { return m_MaximizeBox; }
    bool HasSizingFrame() const { return m_SizingFrame; }
    bool HasMinimizeBox() const { return m_MinimizeBox; }
    bool HasCaption() const { return m_Caption; }

    void SetTopmost(bool on);
    void Show(bool show);
    bool IsShown() const { return m_Shown; }

    void SetClientSize(int32_t width, int32_t height);
    void GetClientSize(int32_t& width, int32_t& height) const;
    // Outer top-left corner of the window (frame included) in screen coordinates.
    void SetPosition(int32_t x, int32_t y);
    void GetPosition(int32_t& x, int32_t& y) const;

    void SetTitle(const Core::String& text);
    const Core::String& GetTitle() const { return m_Title; }
    // Loads an .ico file; a file that cannot be read leaves the window without an icon and is named
    // once on standard error.
    void SetIcon(const Core::String& path);
    const Core::String& GetIcon() const { return m_IconPath; }

    void SetOnClose(CloseCallback callback) { m_OnClose = callback; }
    // What the pump does with a close request for this window: the callback decides, or the
    // quit message is posted.
    void HandleCloseRequest();

    // Queues a close request for this window, as the window manager's close button does.
    void RequestClose();

    // The window object of an SDL window id, or null.
    static Window* FromWindowId(uint32_t id);

private:
    void KeepFailure(const char* call, const Core::String& text, int32_t line);

    VideoSession m_Video;
    SDL_Window* m_Handle = nullptr;
    // The call that failed when the handle is null, SDL's text for it and the line it was made on.
    const char* m_FailedCall = nullptr;
    Core::String m_FailureText;
    int32_t m_FailureLine = 0;
    Core::String m_Title;
    Core::String m_IconPath;
    bool m_MinimizeBox = true;
    bool m_MaximizeBox = true;
    bool m_Caption = true;
    bool m_Decorations = true;
    bool m_Shown = false;
    bool m_SizingFrame = true;
    CloseCallback m_OnClose = nullptr;
    int32_t m_PixelFormat = 0;
};

// Takes every waiting event and dispatches it; false as soon as the quit message is taken (the
// events behind it stay queued), true when the queue is empty. Once the display is lost, false.
// SIGTERM, SIGINT and (from the first pump on) SIGHUP arrive as the quit message.
bool PumpMessages();
// Whether the display reported an error or its connection was cut (a window destroyed or the
// program's connection killed from outside, the X server gone): named once on standard error,
// it ends the frame loop as a close does, and later requests to the display are ignored.
bool IsDisplayLost();
// Posts the quit message.
void PostQuit();

} // namespace PAL
