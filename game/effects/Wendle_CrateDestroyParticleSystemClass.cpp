/*
 * Sets up the crate debris when it starts: white particles that fade out through alpha alone.
 */
#include "game/effects/Wendle_CrateDestroyParticleSystemClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(CrateDestroyParticleSystemClass, "CrateDestroyParticleSystemClass");
WENDLE_PARTICLE_SYSTEM_CLASS(CrateDestroyParticleSystemClass, "CrateDestroyParticleSystemClass");

namespace {

// Of these pairs only lifeTime has unequal ends, so it alone varies from particle to particle.
// With no gravity entry, the gravity given to the constructor stays.
const EffectParameters kParameters{
    .startColors = EffectColors{{1, 1, 1, 1}, {1, 1, 1, 1}},
    .endColors = EffectColors{{1, 1, 1, 0}, {1, 1, 1, 0}},
    .emissionRate = {100, 100},
    .speed = {150, 150},
    .startScales = {{1, 1}, {1, 1}},
    .endScales = {{1, 1}, {1, 1}},
    .lifeTime = {0.2f, 1.0f},
};

}  // namespace

void CrateDestroyParticleSystemClass::OnStart() { ApplyEffectParameters(*this, kParameters); }
