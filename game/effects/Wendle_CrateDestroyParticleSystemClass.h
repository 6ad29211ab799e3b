#pragma once
// CrateDestroyParticleSystemClass: plank debris of a smashed crate; three templates of it are launched together.

#include "game/base/Wendle_ParticleEffect.h"

class CrateDestroyParticleSystemClass : public ParticleEffect<CrateDestroyParticleSystemClass> {
    LUD_CLASS(CrateDestroyParticleSystemClass)
public:
    using ParticleEffect::ParticleEffect;

    void OnStart() override;
};
