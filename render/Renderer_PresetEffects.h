// The eight fixed looks of the engine, built in code: each returns a new effect with one technique
// holding one pass of states in a fixed order. None writes depth: draw order decides coverage.
#pragma once

#include "render/Renderer_Effect.h"

namespace Renderer {

EffectPtr CreateBoundingVolumeEffect();
EffectPtr CreateColorEffect();
EffectPtr CreateUnfilteredTextEffect();
EffectPtr CreateScreenQuadEffect();
EffectPtr CreateSpriteEffect();
Core::SmartPointer<ParticleEffect> CreateParticleEffect();
EffectPtr CreateLineEffect();
EffectPtr CreatePointEffect();

} // namespace Renderer
