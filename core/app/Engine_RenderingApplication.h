#pragma once
// The application that owns the window, the mouse, the keyboard and the renderer, and keeps the
// frame rate: each frame runs from BeginFrame to the end of EndFrame's wait, which yields until the
// target frame time has passed when the lock is on.

#include "core/Core_Runtime.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/app/Engine_Application.h"
#include "core/app/Engine_ApplicationParameters.h"
#include "core/app/Engine_RenderingWindow.h"
#include "platform/Input_Keyboard.h"
#include "platform/Input_Mouse.h"
#include "render/Renderer_AdapterInformation.h"
#include "render/Renderer_IRenderer.h"
#include "scene/Engine_BitmapFont.h"

namespace Engine
{

class RenderingApplication : public Application
{
public:
    // How the renderer is made; tests install a stub maker, null restores Renderer::CreateRenderer.
    using RendererFactory = Core::SmartPointer<Renderer::IRenderer> (*)(const Renderer::RenderingParameters&);
    static void SetRendererFactory(RendererFactory factory);

    explicit RenderingApplication(const ApplicationParameters& parameters);
    ~RenderingApplication() override;

    static RenderingApplication* GetInstance();

    RenderingWindow& GetWindow() { return m_Window; }
    Renderer::IRenderer* GetRenderer() const { return m_Renderer.Get(); }
    Input::Keyboard* GetKeyboard() const { return m_Keyboard.Get(); }
    Input::Mouse* GetMouse() const { return m_Mouse.Get(); }
    const Core::String& GetBasePath() const { return m_BasePath; }

    void SetDesiredFrameRate(double rate);
    double GetDesiredFrameRate() const { return m_DesiredFrameRate; }
    double GetTargetFrameTime() const { return m_TargetFrameTime; }
    double GetCurrentFrameRate() const { return m_CurrentFrameRate; }
    // The clock of the parameters: the frame lock's and the game's.
    const Core::Clock& GetClock() const { return m_FrameTimer.GetClock(); }
    // Milliseconds since this frame's BeginFrame (0 between frames).
    double GetFrameElapsed() const { return m_FrameTimer.GetElapsed(); }
    void LockFrameRate(bool lock) { m_FrameRateLocked = lock; }
    bool IsFrameRateLocked() const { return m_FrameRateLocked; }

    void SetVSync(bool on);
    bool IsVSync() const;
    // Switches only when wanted differs from the renderer's present full-screen flag.
    void ToggleFullScreen(bool wanted);
    bool IsFullScreen() const;
    void AutoToggleFullScreen();

    void BeginFrame() override;
    void EndFrame() override;
    // What the locked wait does while the frame is too short: gives up the time slice. EndFrame
    // calls it until the target frame time has passed, so a replacement may also sleep.
    virtual void Idle();

private:
    static int32_t PrepareWindow(const ApplicationParameters& parameters);
    void PlaceWindow(const ApplicationParameters& parameters);

    Renderer::AdapterHandle m_Adapter;
    Core::Timer m_FrameTimer;
    RenderingWindow m_Window;
    // Fonts stay loaded, by name, until the application goes; the font cache reaches this map.
    Engine::FontCache::FontMap m_FontMap;
    Core::SmartPointer<Input::Mouse> m_Mouse;
    Core::SmartPointer<Input::Keyboard> m_Keyboard;
    Core::SmartPointer<Renderer::IRenderer> m_Renderer;
    Core::String m_BasePath;
    double m_TargetFrameTime = 1.0;
    double m_DesiredFrameRate = 1000.0;
    double m_CurrentFrameRate = 0.0;
    bool m_FrameRateLocked = false;
};

} // namespace Engine
