#pragma once
// StarParticleSystemClass2: the burst where a star is collected, sent out in the death burst's round
// of directions.

#include "game/base/Wendle_ParticleEffect.h"

class DeathParticleEmitterClass;

class StarParticleSystemClass2 : public ParticleEffect<StarParticleSystemClass2> {
    LUD_CLASS(StarParticleSystemClass2)
public:
    using ParticleEffect::ParticleEffect;

    // Also gives the system a fresh emitter of its own.
    void OnStart() override;

    DeathParticleEmitterClass* ownEmitter = nullptr;
};
