// Fixed-function light records the renderer applies to GL_LIGHT0..7. The renderer tells the kind
// apart by the exact dynamic class: directional, point or spot.
#pragma once

#include "core/Core_Object.h"
#include "math/Math_Color.h"
#include "math/Math_Vector3D.h"

namespace Renderer {

class Light : public Core::Object {
public:
    Math::Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Color specular{1.0f, 1.0f, 1.0f, 1.0f};
    bool enabled = false;
    // The direction of a directional light, the position of a point or spot light.
    Math::Vector3D vector{0.0f, 0.0f, -1.0f};
};

class DirectionalLight : public Light {};

class PointLight : public Light {
public:
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

class SpotLight : public Light {
public:
    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
    float exponent = 0.0f;
    float cutoff = 45.0f;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

} // namespace Renderer
