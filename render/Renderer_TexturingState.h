// Renderer::TexturingState: the abstract texturing state shared by the eight texture-unit states:
// environment mode, filter, wrapping, the enable switch and texture-coordinate generation.
#pragma once

#include <cstdint>

#include "render/Renderer_State.h"

namespace Renderer {

class TexturingState : public State {
public:
    // Reset keeps generateCoordinates and oneDimensional.
    void Reset() override;
    // The texture unit (0..7) this state's class applies to.
    virtual int32_t GetUnit() const = 0;

    int32_t mode = 1;     // 0 replace, 1 decal, 2 modulate, other blend
    int32_t filter = 0;   // 0 nearest, 1 linear (mipmapped minification when the texture has levels)
    int32_t wrapS = 0;    // 0 repeat, 1 clamp, 2 clamp to edge, 3 clamp to border
    int32_t wrapT = 0;
    int32_t reserved = 0; // stored and never used
    bool enabled = false;
    bool generateCoordinates = false;
    bool oneDimensional = false;
};

// Clone, Apply and ReadBack of one texture-unit class.
#define LUD_TEXTURING_STATE(Type)                                  \
public:                                                            \
    Type* Clone() const override;                                  \
    void Apply(::Renderer::IRenderer& renderer) const override;    \
    void ReadBack(::Renderer::IRenderer& renderer) override;

} // namespace Renderer
