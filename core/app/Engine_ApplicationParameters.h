#pragma once
// The creation record a game passes to its application: client size, display refresh rate,
// multisampling and the full-screen and v-sync switches.

#include <cstdint>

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
};

} // namespace Engine
