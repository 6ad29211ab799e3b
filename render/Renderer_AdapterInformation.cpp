/*
 * Lists a display's modes as a depth, resolution and refresh-rate table, probes what OpenGL offers
 * through a short-lived hidden window, and switches a window to and from full screen. The first
 * AdapterHandle creates the process-wide adapter and later handles share it; a requested mode is
 * narrowed to the closest listed one, checked with SDL, applied, then confirmed by reading the
 * window back. A RenderingContext wraps one SDL GL context, and making it current reloads the
 * shared table of extension entry points. The probe has to run with its own context current,
 * because extension and attribute queries answer for the current context.
 */
#include "render/Renderer_AdapterInformation.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/PAL_Error.h"
#include "platform/PAL_Window.h"

namespace Renderer {

namespace {

const char* const kFile = "Renderer_AdapterInformation";

// The process adapter and the number of live handles; the pointer holds no reference.
Adapter* g_adapter = nullptr;
int g_handleCount = 0;

// The depth counts colour bits and not storage: a 32-bit-wide XRGB format has 24 here, so its
// modes are filed and requested under 24.
DisplayMode FromSDL(const SDL_DisplayMode& mode) {
    return DisplayMode{mode.w, mode.h, static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate};
}

// Needs a non-empty list in ascending order. With 16, 24, 32 a wish for 20 gives 24, and a wish
// for 40 gives 32, the largest there is.
template <class T>
T FirstAtLeast(const std::vector<T>& sorted, T wanted) {
    for (const T& value : sorted)
        if (value >= wanted) return value;
    return sorted.back();
}

// A failed query reads as 0, so the caller cannot tell it from an attribute whose value really is
// 0.
int32_t GLAttribute(SDL_GLattr attribute) {
    int value = 0;
    return SDL_GL_GetAttribute(attribute, &value) == 0 ? value : 0;
}

} // namespace

// ---- Display modes -------------------------------------------------------------------------

DisplayModeQueries DisplayModeQueries::Sdl() {
    DisplayModeQueries queries;
    // A negative count goes back unchanged as the sign of failure, and the SDL error text is
    // copied at once, before another SDL call can replace it.
    queries.count = [](int32_t display, std::string& why) {
        const int count = SDL_GetNumDisplayModes(display);
        if (count < 0) why = SDL_GetError();
        return static_cast<int32_t>(count);
    };
    queries.mode = [](int32_t display, int32_t index, DisplayMode& mode, std::string& why) {
        SDL_DisplayMode found{};
        if (SDL_GetDisplayMode(display, index, &found) != 0) {
            why = SDL_GetError();
            return false;
        }
        mode = FromSDL(found);
        return true;
    };
    return queries;
}

// Without video nothing is asked (the window made after reports the missing display).
DisplayModes::DisplayModes(int32_t display) {
    // This local session keeps video up while the modes are listed. Without video, m_modes stays
    // empty and the table built from it is empty too.
    PAL::VideoSession video;
    if (video.IsValid()) Enumerate(display, DisplayModeQueries::Sdl());
    BuildTable();
}

// Opens no video session: every answer comes from the given queries, so a mode list can be made
// without a display.
DisplayModes::DisplayModes(int32_t display, const DisplayModeQueries& queries) {
    Enumerate(display, queries);
    BuildTable();
}

// The list only offers choices for full screen: a display that cannot tell a mode, or any, costs
// those choices and nothing more, so what it cannot tell is named and the game goes on.
void DisplayModes::Enumerate(int32_t display, const DisplayModeQueries& queries) {
    std::string why;
    const int32_t count = queries.count(display, why);
    if (count < 0) {
        std::fprintf(stderr,
                     "The display modes of display %d cannot be listed (SDL_GetNumDisplayModes: %s): none is offered\n",
                     static_cast<int>(display), why.c_str());
        std::fflush(stderr);
        return;
    }
    // A mode that cannot be told is skipped and the loop goes on, so positions in m_modes need not
    // match SDL's mode indices.
    for (int32_t i = 0; i < count; ++i) {
        DisplayMode mode;
        why.clear();
        if (queries.mode(display, i, mode, why)) {
            m_modes.push_back(mode);
            continue;
        }
        std::fprintf(stderr, "Display mode %d of display %d cannot be told (SDL_GetDisplayMode: %s): it is left out\n",
                     static_cast<int>(i), static_cast<int>(display), why.c_str());
        std::fflush(stderr);
    }
}

DisplayModes::DisplayModes(const std::vector<DisplayMode>& modes) : m_modes(modes) { BuildTable(); }

// Files each mode under its depth, then its size, then its rate. 1920 x 1080 at 24 bits with 60
// and 75 Hz becomes one depth holding one resolution with two rates. A resolution is entered only
// together with a rate, which FindClosestMode relies on.
void DisplayModes::BuildTable() {
    for (const DisplayMode& mode : m_modes) m_table[static_cast<uint32_t>(mode.bitsPerPixel)];
    for (const DisplayMode& mode : m_modes) {
        const Resolution resolution(static_cast<uint32_t>(mode.width), static_cast<uint32_t>(mode.height));
        m_table[static_cast<uint32_t>(mode.bitsPerPixel)][resolution].insert(static_cast<uint32_t>(mode.refreshRate));
    }
}

DisplayMode DisplayModes::GetCurrentDisplayMode(int32_t display) {
    PAL::VideoSession video;
    if (!video.IsValid()) return DisplayMode{};
    SDL_DisplayMode mode{};
    PAL::SetErrorContext("SDL_GetDesktopDisplayMode", "Renderer::DisplayModes::GetCurrentDisplayMode", __LINE__, kFile);
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) PAL::ReportFailure(SDL_GetError());
    return FromSDL(mode);
}

std::vector<int32_t> DisplayModes::GetColorDepths() const {
    std::vector<int32_t> depths;
    for (const auto& entry : m_table) depths.push_back(static_cast<int32_t>(entry.first));
    return depths;
}

// Looks the depth up with find, so an unlisted depth gives an empty list and adds nothing to the
// table.
std::vector<DisplayModes::Resolution> DisplayModes::GetResolutions(int32_t bits) const {
    std::vector<Resolution> resolutions;
    auto depth = m_table.find(static_cast<uint32_t>(bits));
    if (depth != m_table.end())
        for (const auto& entry : depth->second) resolutions.push_back(entry.first);
    return resolutions;
}

std::vector<int32_t> DisplayModes::GetRefreshRates(int32_t bits, const Resolution& resolution) const {
    std::vector<int32_t> rates;
    auto depth = m_table.find(static_cast<uint32_t>(bits));
    if (depth == m_table.end()) return rates;
    auto found = depth->second.find(resolution);
    if (found != depth->second.end())
        for (uint32_t rate : found->second) rates.push_back(static_cast<int32_t>(rate));
    return rates;
}

// Settles depth first, then size within that depth, then rate within that size, so a better size
// at another depth is not considered. An empty table gives a default DisplayMode.
DisplayMode DisplayModes::FindClosestMode(const DisplayMode& requested) const {
    DisplayMode result;
    if (m_table.empty()) return result;

    std::vector<uint32_t> depths;
    for (const auto& entry : m_table) depths.push_back(entry.first);
    const uint32_t depth = FirstAtLeast(depths, static_cast<uint32_t>(requested.bitsPerPixel));

    const auto& resolutions = m_table.at(depth);
    if (resolutions.empty()) return result;
    // Table order is width, then height: the first entry not below the request, else the largest.
    const Resolution wanted(static_cast<uint32_t>(requested.width), static_cast<uint32_t>(requested.height));
    // Height decides only between equal widths. With 800 x 600, 1280 x 720 and 1920 x 1080 listed,
    // a request for 1024 x 768 picks 1280 x 720, the first entry whose width is greater.
    auto chosen = resolutions.lower_bound(wanted);
    if (chosen == resolutions.end()) chosen = std::prev(resolutions.end());

    const std::vector<uint32_t> rates(chosen->second.begin(), chosen->second.end());
    const uint32_t rate = FirstAtLeast(rates, static_cast<uint32_t>(requested.refreshRate));

    result.width = static_cast<int32_t>(chosen->first.first);
    result.height = static_cast<int32_t>(chosen->first.second);
    result.bitsPerPixel = static_cast<int32_t>(depth);
    result.refreshRate = static_cast<int32_t>(rate);
    return result;
}

// ---- Adapter -------------------------------------------------------------------------------

Adapter::Adapter() : m_video(std::make_unique<PAL::VideoSession>()) {
    // The session in m_video is opened before this body runs and lives as long as the adapter;
    // FillPixelFormats tests it and must come after it.
    m_desktopMode = DisplayModes::GetCurrentDisplayMode();
    FillPixelFormats();
}

// Takes its modes from the caller, asks nothing of the display and does not register itself in
// g_adapter.
Adapter::Adapter(const std::vector<DisplayMode>& modes) : m_displayModes(modes) {}

// Clears the process pointer only when it points here, so destroying another adapter leaves the
// current one reachable.
Adapter::~Adapter() {
    if (g_adapter == this) g_adapter = nullptr;
}

// The returned pointer is what keeps the adapter alive, since g_adapter does not count as a
// reference. If the caller drops it, the destructor clears g_adapter again.
AdapterPtr Adapter::CreateInstance() {
    Adapter* adapter = LUD_NEW Adapter();
    g_adapter = adapter;
    return AdapterPtr(adapter);
}

AdapterPtr Adapter::GetInstance() { return AdapterPtr(g_adapter); }

// Each early return leaves the format list empty and the support flags untouched, and
// GetPixelFormat then answers 0.
void Adapter::FillPixelFormats() {
    if (!m_video->IsValid()) return;
    // The throw-away context: a hidden 100 x 100 window made with the process's GL attributes.
    PAL::Window window(100, 100);
    if (!window.GetHandle()) return;
    SDL_GLContext context = SDL_GL_CreateContext(window.GetHandle());
    if (!context) return;
    if (SDL_GL_MakeCurrent(window.GetHandle(), context) == 0) {
        LoadExtensionFunctions();
        const int interval = SDL_GL_GetSwapInterval();
        // Setting the interval just read tests for swap control without changing the current
        // setting.
        m_swapControlSupported = SDL_GL_SetSwapInterval(interval) == 0;
        m_multisampleSupported = SDL_GL_ExtensionSupported("GL_ARB_multisample") == SDL_TRUE;

        PixelFormatInfo format;
        // Numbering starts at 1 because GetPixelFormat returns 0 for no format at all.
        format.index = 1;
        format.redBits = GLAttribute(SDL_GL_RED_SIZE);
        format.greenBits = GLAttribute(SDL_GL_GREEN_SIZE);
        format.blueBits = GLAttribute(SDL_GL_BLUE_SIZE);
        format.alphaBits = GLAttribute(SDL_GL_ALPHA_SIZE);
        // Alpha is left out: 8 bits in each of four channels gives 24, not 32.
        format.colorBits = format.redBits + format.greenBits + format.blueBits;
        format.depthBits = GLAttribute(SDL_GL_DEPTH_SIZE);
        format.stencilBits = GLAttribute(SDL_GL_STENCIL_SIZE);
        format.multisample = GLAttribute(SDL_GL_MULTISAMPLEBUFFERS) != 0;
        format.samples = format.multisample ? GLAttribute(SDL_GL_MULTISAMPLESAMPLES) : 0;
        format.swapMethod = kSwapExchange;
        m_pixelFormats.push_back(format);
        if (m_multisampleSupported && format.multisample) m_sampleCounts.push_back(format.samples);
        SDL_GL_MakeCurrent(window.GetHandle(), nullptr);
    }
    // Also reached when making the context current failed, so the context is released either way,
    // and before the window, which goes at the end of the function.
    SDL_GL_DeleteContext(context);
}

// Compares only depth and stencil bits. If the one format has 24 and 8, a request for 16 and 0
// matches it, and a request for 32 and 8 gets it as well through the fallback to the first entry.
int32_t Adapter::GetPixelFormat(const PixelFormatInfo& request) const {
    for (const PixelFormatInfo& format : m_pixelFormats)
        if (format.depthBits >= request.depthBits && format.stencilBits >= request.stencilBits) return format.index;
    return m_pixelFormats.empty() ? 0 : m_pixelFormats.front().index;
}

// Judges m_requestedMode without changing the screen. A window with a handle and a non-empty mode
// list are preconditions for true.
bool Adapter::TestDisplayMode() const {
    if (!m_window || !m_window->GetHandle() || m_displayModes.GetModes().empty()) return false;
    const DisplayMode closest = m_displayModes.FindClosestMode(m_requestedMode);
    // A display that gives no refresh rate lists only a stand-in for its one fixed mode (Xvfb,
    // X servers without mode switching): it cannot change modes, so the test fails there.
    if (closest.refreshRate <= 0) return false;
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, closest.width, closest.height, closest.refreshRate, nullptr};
    SDL_DisplayMode found{};
    // SDL may answer with a larger mode than asked, so the size must match exactly; a different
    // refresh rate is accepted.
    return SDL_GetClosestDisplayMode(0, &wanted, &found) != nullptr && found.w == closest.width &&
           found.h == closest.height;
}

bool Adapter::SetDisplayMode(const DisplayMode& mode) {
    // TestDisplayMode reads m_requestedMode, so the candidate is put there for the test and the
    // kept request is restored before any return.
    const DisplayMode saved = m_requestedMode;
    m_requestedMode = mode;
    const bool testPassed = TestDisplayMode();
    m_requestedMode = saved;
    if (!testPassed) return false;

    const DisplayMode closest = m_displayModes.FindClosestMode(mode);
    // The passed test guarantees that m_window and its handle exist.
    SDL_Window* window = m_window->GetHandle();
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, closest.width, closest.height, closest.refreshRate, nullptr};
    // The mode has to be set before going full screen, because SDL_WINDOW_FULLSCREEN takes the
    // mode stored for the window.
    if (SDL_SetWindowDisplayMode(window, &wanted) != 0) return false;
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) return false;
    // Believe the change only when the window really went full screen at that size.
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0 || width != closest.width ||
        height != closest.height) {
        SDL_SetWindowFullscreen(window, 0);
        return false;
    }
    return true;
}

// Acts only on a change of state, so repeating a call is harmless. A failed switch leaves
// m_displayModeChanged false, and the next call with on tries again.
void Adapter::SetFullScreenMode(bool on) {
    if (on && !m_displayModeChanged) {
        if (SetDisplayMode(m_requestedMode)) m_displayModeChanged = true;
    } else if (!on && m_displayModeChanged) {
        // With no window there is nothing to restore and the flag is simply cleared. If SDL cannot
        // leave full screen, the flag stays set so that a later call can retry.
        if (!m_window || !m_window->GetHandle() || SDL_SetWindowFullscreen(m_window->GetHandle(), 0) == 0)
            m_displayModeChanged = false;
    }
}

AdapterHandle::AdapterHandle() {
    // The increment stands left of the ||, so it runs whatever the outcome. The first handle
    // creates the adapter, as does a later one that finds it already gone; others share it.
    m_adapter = g_handleCount++ == 0 || !g_adapter ? Adapter::CreateInstance() : Adapter::GetInstance();
}

AdapterHandle::~AdapterHandle() {
    --g_handleCount;
    m_adapter.Reset();
}

// ---- Rendering context ---------------------------------------------------------------------

RenderingContext::RenderingContext(PAL::Window* window) : m_window(window) {
    PAL::SetErrorContext("SDL_GL_CreateContext", "Renderer::RenderingContext::RenderingContext", __LINE__, kFile);
    SDL_Window* handle = window ? window->GetHandle() : nullptr;
    m_context = handle ? SDL_GL_CreateContext(handle) : nullptr;
    // Without a window SDL was never called, so its error text would be unrelated and a message of
    // its own is reported.
    if (!m_context) PAL::ReportFailure(handle ? SDL_GetError() : "No window to create the context on");
}

RenderingContext::~RenderingContext() {
    // Like its window, a context on a lost display goes with the connection at the exit: its
    // release would flush a frame to a display that no longer answers.
    if (!m_context || PAL::IsDisplayLost()) return;
    // Unbinds only if this context is the current one, leaving any other current context in place.
    if (SDL_GL_GetCurrentContext() == m_context) {
        SDL_Window* handle = m_window ? m_window->GetHandle() : nullptr;
        SDL_GL_MakeCurrent(handle, nullptr);
    }
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
}

// A null window means the one used last. A new window is remembered even if the switch then fails,
// while the entry points and extension lists are renewed only on success.
bool RenderingContext::MakeCurrent(PAL::Window* window) {
    if (window) {
        if (m_window && m_window->GetHandle() && SDL_GL_GetCurrentContext() == m_context)
            SDL_GL_MakeCurrent(m_window->GetHandle(), nullptr);
        m_window = window;
    }
    SDL_Window* handle = m_window ? m_window->GetHandle() : nullptr;
    PAL::SetErrorContext("SDL_GL_MakeCurrent", "Renderer::RenderingContext::MakeCurrent", __LINE__, kFile);
    if (!handle || SDL_GL_MakeCurrent(handle, static_cast<SDL_GLContext>(m_context)) != 0) return false;
    // Function addresses can depend on the context, so they are fetched again after each switch,
    // and the extension names of the earlier context are dropped before refilling.
    LoadExtensionFunctions();
    m_extensions.gl.clear();
    m_extensions.wgl.clear();
    m_extensions.Fill();
    return true;
}

// ---- Entry points --------------------------------------------------------------------------

EntryPoints& GetEntryPoints() {
    // One table serves the whole process, so each load overwrites the pointers for every user of
    // it.
    static EntryPoints points;
    return points;
}

// Needs a current context. On some platforms SDL returns a non-null address even for a function
// the driver lacks, so a filled pointer does not prove support; the extension list does.
void LoadExtensionFunctions() {
    EntryPoints& p = GetEntryPoints();
    // Generic because each entry has its own function type: the cast takes its target from the
    // pointer passed in, with the reference stripped.
    auto load = [](auto& pointer, const char* name) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(SDL_GL_GetProcAddress(name));
    };
    load(p.activeTexture, "glActiveTextureARB");
    load(p.clientActiveTexture, "glClientActiveTextureARB");
    load(p.secondaryColorPointer, "glSecondaryColorPointer");
    load(p.fogCoordPointer, "glFogCoordPointer");
    load(p.secondaryColorPointerEXT, "glSecondaryColorPointerEXT");
    load(p.bindBuffer, "glBindBufferARB");
    load(p.bufferData, "glBufferDataARB");
    load(p.bufferSubData, "glBufferSubDataARB");
    load(p.deleteBuffers, "glDeleteBuffersARB");
    load(p.genBuffers, "glGenBuffersARB");
    load(p.mapBuffer, "glMapBufferARB");
    load(p.unmapBuffer, "glUnmapBufferARB");
}

} // namespace Renderer
