// What the display adapter offers and the contexts drawn through it: the display modes with their
// best-match rule and the full-screen change (Renderer::DisplayModes, Renderer::Adapter), the
// pixel format of the renderer's window, and the renderer's OpenGL context on SDL2
// (Renderer::RenderingContext) with the extension entry points loaded when it becomes current.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <GL/gl.h>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"

namespace PAL {
class Window;
class VideoSession;
}

namespace Renderer {

struct DisplayMode {
    int32_t width = 100;
    int32_t height = 100;
    int32_t bitsPerPixel = 16;
    int32_t refreshRate = 60;

    bool operator==(const DisplayMode& o) const {
        return width == o.width && height == o.height && bitsPerPixel == o.bitsPerPixel &&
               refreshRate == o.refreshRate;
    }
};

// A listed pixel format, and the request for choosing one (index 0 in a request).
// How a pixel format's buffer swap treats the back buffer.
enum SwapMethod : int32_t { kSwapNotStated = 0, kSwapExchange = 1, kSwapCopy = 2, kSwapUndefined = 3 };

struct PixelFormatInfo {
    int32_t index = 0;
    int32_t colorBits = 0;
    int32_t redBits = 0;
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t alphaBits = 0;
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
    int32_t samples = 0;
    bool multisample = false;
    int32_t swapMethod = kSwapNotStated;  // a SwapMethod
};

// What an enumeration asks of a display: how many modes it has (negative when it cannot tell) and
// each of them (false when it cannot tell), with SDL's reason in why on a failure. SDL's own calls
// by default; tests stand in for them.
struct DisplayModeQueries {
    std::function<int32_t(int32_t display, std::string& why)> count;
    std::function<bool(int32_t display, int32_t index, DisplayMode& mode, std::string& why)> mode;
    // SDL_GetNumDisplayModes and SDL_GetDisplayMode.
    static DisplayModeQueries Sdl();
};

// A display's modes, arranged by depth, then resolution, then refresh rate.
class DisplayModes {
public:
    using Resolution = std::pair<uint32_t, uint32_t>;

    // Enumerates a display's modes (0: the primary). None without video. A mode the display cannot
    // tell is left out, and a list it cannot tell leaves none; either is named once on standard
    // error, and the game goes on with the modes it could tell.
    explicit DisplayModes(int32_t display = 0);
    // The same through the given queries, asked whether or not there is video.
    DisplayModes(int32_t display, const DisplayModeQueries& queries);
    // A fixed list (tests, or a display that cannot be asked).
    explicit DisplayModes(const std::vector<DisplayMode>& modes);

    // A display's desktop mode (0: the primary); {100, 100, 16, 60} without video. A mode SDL
    // cannot tell is reported as a fatal failure (the process ends).
    static DisplayMode GetCurrentDisplayMode(int32_t display = 0);

    const std::vector<DisplayMode>& GetModes() const { return m_modes; }
    std::vector<int32_t> GetColorDepths() const;
    std::vector<Resolution> GetResolutions(int32_t bits) const;
    std::vector<int32_t> GetRefreshRates(int32_t bits, const Resolution& resolution) const;
    // The listed mode that best matches; the request's fallback {100, 100, 16, 60} when the
    // display lists no mode.
    DisplayMode FindClosestMode(const DisplayMode& requested) const;

private:
    void Enumerate(int32_t display, const DisplayModeQueries& queries);
    void BuildTable();

    std::vector<DisplayMode> m_modes;
    std::map<uint32_t, std::map<Resolution, std::set<uint32_t>>> m_table;
};

class Adapter;
using AdapterPtr = Core::SmartPointer<Adapter>;

// One per process: display modes, the desktop mode, the framebuffer formats SDL/GL report, and
// the full-screen display change.
class Adapter : public Core::Object {
public:
    ~Adapter() override;

    // Builds the process adapter (the process pointer holds no reference).
    static AdapterPtr CreateInstance();
    // The process adapter, or empty.
    static AdapterPtr GetInstance();

    // The format index for the renderer's window. SDL fixes the framebuffer when the window is
    // made, so this picks among the listed formats: the first meeting the depth and stencil
    // request, else the first; 0 when none is listed.
    int32_t GetPixelFormat(const PixelFormatInfo& request) const;

    void SetRequestedDisplayMode(const DisplayMode& mode) { m_requestedMode = mode; }
    const DisplayMode& GetRequestedDisplayMode() const { return m_requestedMode; }
    const DisplayMode& GetDesktopMode() const { return m_desktopMode; }
    const DisplayModes& GetDisplayModes() const { return m_displayModes; }
    // The window a full-screen change is made on (SDL changes modes per window).
    void SetTargetWindow(PAL::Window* window) { m_window = window; }

    // Whether the closest mode to the requested one can be set on the target window; never on a
    // display that reports no refresh rate (one fixed mode, as under Xvfb).
    bool TestDisplayMode() const;
    // Tests, then sets the closest mode to mode full screen; true when the display took it.
    bool SetDisplayMode(const DisplayMode& mode);
    // On: sets the closest mode to the requested one (once). Off: restores the desktop mode.
    void SetFullScreenMode(bool on);
    bool IsDisplayModeChanged() const { return m_displayModeChanged; }

    bool IsSwapControlSupported() const { return m_swapControlSupported; }
    bool IsMultisampleSupported() const { return m_multisampleSupported; }
    const std::vector<PixelFormatInfo>& GetPixelFormats() const { return m_pixelFormats; }
    const std::vector<int32_t>& GetSampleCounts() const { return m_sampleCounts; }

    // Test hook: a fixed mode list and no display queries.
    explicit Adapter(const std::vector<DisplayMode>& modes);

private:
    Adapter();
    // Lists the framebuffer of a throw-away 100 x 100 window's context.
    void FillPixelFormats();

    std::unique_ptr<PAL::VideoSession> m_video;
    bool m_swapControlSupported = false;
    bool m_displayModeChanged = false;
    bool m_multisampleSupported = false;
    DisplayModes m_displayModes;
    DisplayMode m_requestedMode;
    DisplayMode m_desktopMode;
    std::vector<PixelFormatInfo> m_pixelFormats;
    std::vector<int32_t> m_sampleCounts;
    PAL::Window* m_window = nullptr;
};

// The handle the application holds for its whole life: the first live handle creates the
// adapter, later ones share it.
class AdapterHandle {
public:
    AdapterHandle();
    ~AdapterHandle();
    AdapterHandle(const AdapterHandle&) = delete;
    AdapterHandle& operator=(const AdapterHandle&) = delete;
    Adapter* operator->() const { return m_adapter.Get(); }
    Adapter* Get() const { return m_adapter.Get(); }

private:
    AdapterPtr m_adapter;
};

// The extension lists of a context: OpenGL (left empty) and the window-system list, which has no
// counterpart under SDL and so stays empty too.
struct OpenGLExtensions {
    std::vector<Core::String> gl;
    std::vector<Core::String> wgl;
    void Fill() {}
};

// The renderer's OpenGL context on the application window.
class RenderingContext : public Core::Object {
public:
    // Creates the context on window; a context that cannot be created is reported as a fatal
    // failure (the process ends).
    explicit RenderingContext(PAL::Window* window);
    ~RenderingContext() override;

    // Binds the context to window (or to the window it is bound to when none is given) and loads
    // the extension entry points; false when the platform refuses.
    bool MakeCurrent(PAL::Window* window = nullptr);
    PAL::Window* GetWindow() const { return m_window; }
    const OpenGLExtensions& GetExtensions() const { return m_extensions; }

private:
    OpenGLExtensions m_extensions;
    PAL::Window* m_window = nullptr;
    void* m_context = nullptr;
};

using RenderingContextPtr = Core::SmartPointer<RenderingContext>;

// Process-wide extension entry points, reloaded at every successful MakeCurrent. A name the driver
// does not offer leaves its pointer null.
struct EntryPoints {
    PFNGLACTIVETEXTUREARBPROC activeTexture = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC clientActiveTexture = nullptr;
    PFNGLSECONDARYCOLORPOINTERPROC secondaryColorPointer = nullptr;
    PFNGLFOGCOORDPOINTERPROC fogCoordPointer = nullptr;
    PFNGLSECONDARYCOLORPOINTEREXTPROC secondaryColorPointerEXT = nullptr;
    PFNGLBINDBUFFERARBPROC bindBuffer = nullptr;
    PFNGLBUFFERDATAARBPROC bufferData = nullptr;
    PFNGLBUFFERSUBDATAARBPROC bufferSubData = nullptr;
    PFNGLDELETEBUFFERSARBPROC deleteBuffers = nullptr;
    PFNGLGENBUFFERSARBPROC genBuffers = nullptr;
    PFNGLMAPBUFFERARBPROC mapBuffer = nullptr;
    PFNGLUNMAPBUFFERARBPROC unmapBuffer = nullptr;
};
EntryPoints& GetEntryPoints();
void LoadExtensionFunctions();

} // namespace Renderer
