#pragma once
// The creation record a game passes to its application: client size, display refresh rate,
// multisampling, the full-screen and v-sync switches and the clock.

#include <cstdint>

#include "core/Core_Runtime.h"

namespace Engine
{

struct ApplicationParameters
{
    int32_t width = 1280;
    int32_t height = 720;
    int32_t refreshRate = 85;
    int32_t multisampleSamples = 0;
    bool fullScreen = true;
    bool verticalSync = true;
    // What the frame lock and the game's measured steps read the time from; it must outlive the
    // application. A test hands in a clock it moves itself (whose locked wait then needs an Idle
    // that moves it too).
    const Core::Clock* clock = &Core::SteadyClock();
};

} // namespace Engine
