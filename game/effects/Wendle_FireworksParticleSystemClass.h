#pragma once
// FireworksParticleSystemClass: fireworks, running wherever a level places them.

#include "game/base/Wendle_ParticleEffect.h"

class FireworksParticleSystemClass : public ParticleEffect<FireworksParticleSystemClass> {
    LUD_CLASS(FireworksParticleSystemClass)
public:
    using ParticleEffect::ParticleEffect;

    void OnStart() override;
};
