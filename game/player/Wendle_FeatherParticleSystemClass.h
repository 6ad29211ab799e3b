#pragma once
// FeatherParticleSystemClass: feathers shed by an air jump in the winged shoes.

#include "game/base/Wendle_ParticleEffect.h"

class FeatherParticleSystemClass : public ParticleEffect<FeatherParticleSystemClass> {
    LUD_CLASS(FeatherParticleSystemClass)
public:
    using ParticleEffect::ParticleEffect;

    void OnStart() override;
};
