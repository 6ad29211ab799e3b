/*
 * Sets up the star burst when it starts: small white particles that fade out while gravity pulls
 * them down, sent by a death emitter created for this system.
 */
#include "game/effects/Wendle_StarParticleSystemClass2.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_DeathParticleEmitterClass.h"

LUD_REGISTER_CLASS(StarParticleSystemClass2, "StarParticleSystemClass2");
WENDLE_PARTICLE_SYSTEM_CLASS(StarParticleSystemClass2, "StarParticleSystemClass2");

namespace {

// The gravity entry replaces whatever gravity the constructor was given.
const EffectParameters kParameters{
    .startColors = EffectColors{{1, 1, 1, 1}, {1, 1, 1, 1}},
    .endColors = EffectColors{{1, 1, 1, 0}, {1, 1, 1, 0}},
    .emissionRate = {100, 100},
    .speed = {150, 150},
    .startScales = {{0.65f, 0.65f}, {0.65f, 0.65f}},
    .endScales = {{0.65f, 0.65f}, {0.65f, 0.65f}},
    .gravity = Math::Vector2D(0, -250),
    .lifeTime = {1, 1},
};

}  // namespace

void StarParticleSystemClass2::OnStart() {
    // Until this runs for a clone, its pointer is still the template's emitter.
    ownEmitter = LUD_NEW DeathParticleEmitterClass();
    SetEmitter(ownEmitter);
    ApplyEffectParameters(*this, kParameters);
}
