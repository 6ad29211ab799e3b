/*
 * Keeps one process-wide pointer to the application constructed last and turns an exit request
 * into a posted quit message.
 */
#include "core/app/Engine_Application.h"

#include "platform/PAL_Window.h"

namespace Engine
{
namespace
{
Application* g_Application = nullptr;
}

Application::Application()
{
    g_Application = this;
}

Application::~Application()
{
    // An application that a newer one has replaced leaves the newer pointer alone.
    if (g_Application == this)
        g_Application = nullptr;
}

Application* Application::GetInstance()
{
    return g_Application;
}

void Application::Exit()
{
    PAL::PostQuit();
}

} // namespace Engine
