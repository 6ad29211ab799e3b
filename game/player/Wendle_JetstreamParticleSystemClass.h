#pragma once
// JetstreamParticleSystemClass: the jet under the player's shoes. The player drives the level's
// template itself: it shows and restarts it on a jump in the jetstream shoes and hides it on landing
// and at death. After a restart it emits each particle once and then stays, without destroying
// itself; every frame it moves under the shoes.

#include "game/base/Wendle_ParticleEffect.h"

class JetstreamParticleSystemClass : public ParticleEffect<JetstreamParticleSystemClass> {
    LUD_CLASS(JetstreamParticleSystemClass)
public:
    using ParticleEffect::ParticleEffect;

    void OnStart() override;
    // Follows the player's shoe offset; nothing without a player.
    void Update(float dt) override;
};
