#pragma once
// DeathParticleSystemClass: the burst where the player dies, sent out in the fixed round of directions
// of its own emitter.

#include "game/base/Wendle_ParticleEffect.h"

class DeathParticleEmitterClass;

class DeathParticleSystemClass : public ParticleEffect<DeathParticleSystemClass> {
    LUD_CLASS(DeathParticleSystemClass)
public:
    using ParticleEffect::ParticleEffect;

    // Also gives the system a fresh emitter of its own, so every copy starts the round from the first
    // direction.
    void OnStart() override;

    // The emitter made by the start hook; the system's emitter handle keeps it alive.
    DeathParticleEmitterClass* ownEmitter = nullptr;
};
