#pragma once
// The bare application: empty per-frame hooks that the frame loop of Engine::Main calls, and the
// quit request. The engine game derives from it through Engine::RenderingApplication.

#include "core/Core_Object.h"

namespace Engine
{

class Application : public Core::Object
{
public:
    Application();
    ~Application() override;

    // The most recently constructed application still alive, or null.
    static Application* GetInstance();

    virtual void BeginFrame() {}
    virtual void Update() {}
    virtual void EndFrame() {}
    virtual void Shutdown() {}

    // Posts the quit message: the frame loop ends at its next pump.
    static void Exit();
};

} // namespace Engine
