/*
 * Gives the system an emitter and its parameters when it starts. Start and end colours match, so a
 * spark keeps the shade between red and yellow that it was drawn with.
 */
#include "game/effects/Wendle_StarParticleSystemClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/effects/Wendle_StarParticleEmitterClass.h"

LUD_REGISTER_CLASS(StarParticleSystemClass, "StarParticleSystemClass");
WENDLE_PARTICLE_SYSTEM_CLASS(StarParticleSystemClass, "StarParticleSystemClass");

namespace {

const EffectParameters kParameters{
    .startColors = EffectColors{{1, 0, 0, 1}, {1, 1, 0, 1}},
    .endColors = EffectColors{{1, 0, 0, 1}, {1, 1, 0, 1}},
    .emissionRate = {500, 500},
    .speed = {50, 50},
    .startScales = {{1, 1}, {1, 1}},
    .endScales = {{1, 1}, {1, 1}},
    .lifeTime = {1, 1},
};

}  // namespace

void StarParticleSystemClass::OnStart() {
    // A clone carries the original's pointer until its own start hook replaces it here.
    ownEmitter = LUD_NEW StarParticleEmitterClass();
    SetEmitter(ownEmitter);
    ApplyEffectParameters(*this, kParameters);
}
