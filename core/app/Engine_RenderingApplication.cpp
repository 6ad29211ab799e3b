#include "core/app/Engine_RenderingApplication.h"

#include "scene/Engine_Sprite.h"

#include <limits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Internal_Keyboard.h"
#include "platform/Internal_Mouse.h"
#include "platform/PAL_Error.h"
#include "core/PAL_ThreadManager.h"

namespace Engine
{
namespace
{
RenderingApplication* g_RenderingApplication = nullptr;
RenderingApplication::RendererFactory g_RendererFactory = nullptr;

// Pictures, their decoded pixels and their texture levels are large blocks, made on the pixel
// workers and freed on the main thread at every level switch. Left adaptive, the C library's
// threshold for mapping a block apart rises with the first such block freed, and from then on each
// comes from the heap of the thread that asked, where it stays resident once freed (a hundred MiB
// and more after a few switches). A fixed threshold maps the large blocks apart and gives them back
// when freed; blocks below it, most textures' among them, are reused from the heaps as before.
void KeepLargeBlocksMappedApart()
{
#if defined(__GLIBC__)
    constexpr int kLargeBlockBytes = 2 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

void CloseToExit(PAL::Window*, bool*)
{
    Application::Exit();
}
} // namespace

RenderingWindow::~RenderingWindow() = default;

void RenderingApplication::SetRendererFactory(RendererFactory factory)
{
    g_RendererFactory = factory;
}

int32_t RenderingApplication::PrepareWindow(const ApplicationParameters& parameters)
{
    KeepLargeBlocksMappedApart();
    // SDL fixes the framebuffer when the window is made, so the request goes in first.
    PAL::GLAttributes attributes;
    attributes.samples = parameters.multisampleSamples > 0 ? parameters.multisampleSamples : 0;
    PAL::SetGLAttributes(attributes);
    return parameters.width;
}

RenderingApplication::RenderingApplication(const ApplicationParameters& parameters)
    : m_FrameTimer(*parameters.clock), m_Window(PrepareWindow(parameters), parameters.height)
{
    // Without a window nothing can be shown: the program ends with the window's own failure.
    // Tests that draw on a recording renderer go on without one.
    if (!m_Window.GetHandle() && !g_RendererFactory)
        m_Window.ReportCreationFailure();
    g_RenderingApplication = this;
    Engine::FontCache::SetFontMap(&m_FontMap);
    Engine::SpriteAnimation::SetBasePathSource(&m_BasePath);
    PlaceWindow(parameters);

    m_Mouse = Input::MouseImp::Create();
    m_Mouse->SetWindow(m_Window.GetHandle());
    m_Keyboard = Input::KeyboardImp::Create();

    Renderer::RenderingParameters rendering(parameters.width, parameters.height);
    rendering.refreshRate = parameters.refreshRate;
    rendering.multisampleSamples = parameters.multisampleSamples;
    rendering.fullScreen = parameters.fullScreen;
    rendering.vSync = parameters.verticalSync;
    rendering.window = &m_Window;
    PAL::SetErrorContext("Renderer::CreateRenderer", "Engine::RenderingApplication::RenderingApplication",
                         __LINE__, "Engine_RenderingApplication");
    m_Renderer = g_RendererFactory ? g_RendererFactory(rendering) : Renderer::CreateRenderer(rendering);
    // The frame loop cannot run without a renderer: end with the report rather than crash later.
    if (!m_Renderer)
        PAL::ReportFailure(PAL::GetPlatformErrorText());
}

void RenderingApplication::PlaceWindow(const ApplicationParameters& parameters)
{
    if (parameters.fullScreen)
    {
        m_Window.SetBorder(false);
        m_Window.SetPosition(0, 0);
        m_Window.SetClientSize(parameters.width, parameters.height);
        m_Window.SetTopmost(true);
    }
    m_Window.SetSizingFrame(false);
    m_Window.SetMaximizeBox(false);
    m_Window.Show(true);
    m_Window.SetOnClose(&CloseToExit);
}

RenderingApplication::~RenderingApplication()
{
    if (Engine::FontCache::GetFontMap() == &m_FontMap)
        Engine::FontCache::SetFontMap(nullptr);
    m_FontMap.clear();
    Engine::SpriteAnimation::SetBasePathSource(nullptr);
    m_Renderer.Reset();
    m_Keyboard.Reset();
    m_Mouse.Reset();
    m_Window.Destory();
    if (g_RenderingApplication == this)
        g_RenderingApplication = nullptr;
}

RenderingApplication* RenderingApplication::GetInstance()
{
    return g_RenderingApplication;
}

void RenderingApplication::SetDesiredFrameRate(double rate)
{
    m_DesiredFrameRate = rate;
    // A rate of zero or less has no frame time: the locked wait still ends, after 1 ms.
    m_TargetFrameTime = rate > 0.0 ? 1000.0 / rate : 1.0;
}

void RenderingApplication::SetVSync(bool on)
{
    m_Renderer->SetVSync(on);
}

bool RenderingApplication::IsVSync() const
{
    return m_Renderer->GetVSync();
}

void RenderingApplication::ToggleFullScreen(bool wanted)
{
    if (wanted != m_Renderer->GetParameters().fullScreen)
        m_Renderer->ToggleFullScreen();
}

bool RenderingApplication::IsFullScreen() const
{
    return m_Renderer->GetParameters().fullScreen;
}

void RenderingApplication::AutoToggleFullScreen()
{
    m_Renderer->ToggleFullScreen();
}

void RenderingApplication::BeginFrame()
{
    m_FrameTimer.Start();
}

void RenderingApplication::EndFrame()
{
    m_Renderer->SwapBuffers();
    if (m_FrameRateLocked)
    {
        while (m_FrameTimer.GetElapsed() < m_TargetFrameTime)
            Idle();
    }
    const double elapsed = m_FrameTimer.GetElapsed();
    m_CurrentFrameRate = elapsed > 0.0 ? 1000.0 / elapsed : std::numeric_limits<double>::infinity();
    m_FrameTimer.Reset();
}

void RenderingApplication::Idle()
{
    PAL::Sleep(0, nullptr);
}

} // namespace Engine
