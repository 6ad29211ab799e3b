#pragma once
// The application's window: the platform window at the game's client size.

#include "platform/PAL_Window.h"

namespace Engine
{

class RenderingWindow : public PAL::Window
{
public:
    RenderingWindow(int32_t width, int32_t height) : PAL::Window(width, height) {}
    ~RenderingWindow() override;
};

} // namespace Engine
