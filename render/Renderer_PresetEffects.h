// The fixed looks of the engine, built in code: each returns a new effect with one technique
// holding one pass of states in a fixed order. None writes depth: draw order decides coverage.
#pragma once

#include "render/Renderer_Effect.h"

namespace Renderer {

EffectPtr CreateBoundingVolumeEffect();
EffectPtr CreateColorEffect();
EffectPtr CreateUnfilteredTextEffect();
EffectPtr CreateScreenQuadEffect();
EffectPtr CreateSpriteEffect();
// The sprite effect for a sprite that hides what lies behind it (an opaque texture at full
// opacity): the same texturing and depth test without blending and the alpha test, which would
// change none of its pixels and only cost the software rasteriser a read of each one behind.
EffectPtr CreateOpaqueSpriteEffect();
Core::SmartPointer<ParticleEffect> CreateParticleEffect();
EffectPtr CreateLineEffect();
EffectPtr CreatePointEffect();

} // namespace Renderer
