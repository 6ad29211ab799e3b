/*
 * Gives the system a new emitter at its start, then applies one fixed set of effect values.
 */
#include "game/player/Wendle_DeathParticleSystemClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_DeathParticleEmitterClass.h"

LUD_REGISTER_CLASS(DeathParticleSystemClass, "DeathParticleSystemClass");
WENDLE_PARTICLE_SYSTEM_CLASS(DeathParticleSystemClass, "DeathParticleSystemClass");

namespace {

// The colour values stand as they are, beyond the usual 0 to 1.
const EffectParameters kParameters{
    .startColors = EffectColors{{30, 60, 10, 1}, {30, 60, 10, 1}},
    .endColors = EffectColors{{230, 98, 123, 1}, {230, 98, 123, 1}},
    .emissionRate = {100, 100},
    .speed = {150, 150},
    .startScales = {{1, 1}, {1, 1}},
    .endScales = {{1, 1}, {1, 1}},
    .gravity = Math::Vector2D(0, -250),
    .lifeTime = {2, 2},
};

}  // namespace

void DeathParticleSystemClass::OnStart() {
    ownEmitter = LUD_NEW DeathParticleEmitterClass();
    // The system holds the new emitter from here on, so `ownEmitter` is a plain pointer that must
    // not be deleted and is good just as long as the system keeps that emitter.
    SetEmitter(ownEmitter);
    ApplyEffectParameters(*this, kParameters);
}
