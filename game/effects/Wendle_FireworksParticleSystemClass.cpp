/*
 * Sets up the fireworks when they start, with mixed starting colours and a spread of speeds.
 */
#include "game/effects/Wendle_FireworksParticleSystemClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(FireworksParticleSystemClass, "FireworksParticleSystemClass");
WENDLE_PARTICLE_SYSTEM_CLASS(FireworksParticleSystemClass, "FireworksParticleSystemClass");

namespace {

// One blend factor serves the whole colour, so 0.5 starts a particle at (0.5, 0.5, 0, 1). Without
// endColors the system keeps the ending colours it has.
const EffectParameters kParameters{
    .startColors = EffectColors{{1, 0, 0, 1}, {0, 1, 0, 1}},
    .emissionRate = {300, 300},
    .speed = {50, 150},
    .startScales = {{1, 1}, {1, 1}},
    .endScales = {{1, 1}, {1, 1}},
    .lifeTime = {2, 2},
};

}  // namespace

void FireworksParticleSystemClass::OnStart() { ApplyEffectParameters(*this, kParameters); }
