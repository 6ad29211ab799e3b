// Renderer::Material: the fixed-function surface material (ambient, diffuse, specular, emission,
// shininess), applied to front and back faces.
#pragma once

#include "math/Math_Color.h"
#include "render/Renderer_State.h"

namespace Renderer {

class Material : public State {
    LUD_RENDER_STATE(Material)

public:
    // The renderer's starting material: the OpenGL defaults.
    Material();
    // The seventeen values in field order.
    Material(float ar, float ag, float ab, float aa, float dr, float dg, float db, float da,
             float sr, float sg, float sb, float sa, float er, float eg, float eb, float ea,
             float shine);

    Math::Color ambient;
    Math::Color diffuse;
    Math::Color specular;
    Math::Color emission;
    float shininess = 0.0f;
};

} // namespace Renderer
