#pragma once
// StarParticleSystemClass: the heads-up display's sparks, sent from around the player's place on the
// screen towards the star counter. Unlike the other effects it is in view from its construction and
// its copies are plain copies.

#include "game/base/Wendle_ParticleEffect.h"

class StarParticleEmitterClass;

class StarParticleSystemClass : public ParticleEffect<StarParticleSystemClass, false> {
    LUD_CLASS(StarParticleSystemClass)
public:
    using ParticleEffect::ParticleEffect;

    // Also gives the system a fresh emitter of its own.
    void OnStart() override;

    StarParticleEmitterClass* ownEmitter = nullptr;
};
