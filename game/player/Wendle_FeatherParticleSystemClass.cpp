/*
 * Applies one fixed set of effect values at the start and adds no behaviour of its own.
 */
#include "game/player/Wendle_FeatherParticleSystemClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(FeatherParticleSystemClass, "FeatherParticleSystemClass");
WENDLE_PARTICLE_SYSTEM_CLASS(FeatherParticleSystemClass, "FeatherParticleSystemClass");

namespace {

// No colours are given, so both keep the defaults of `EffectParameters`.
const EffectParameters kParameters{
    .emissionRate = {100, 100},
    .speed = {20, 150},
    .startScales = {{1, 1}, {1, 1}},
    .endScales = {{1, 1}, {1, 1}},
    .gravity = Math::Vector2D(0, -150),
    .lifeTime = {2, 2},
};

}  // namespace

void FeatherParticleSystemClass::OnStart() { ApplyEffectParameters(*this, kParameters); }
