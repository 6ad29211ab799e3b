/*
 * Feeds an effect's table to the engine's particle system from an effect's start hook. Colours and
 * gravity are tested for presence first; the ranges are not, so one that a table leaves out is
 * still written, as 0 to 0.
 */
#include "game/base/Wendle_ParticleEffect.h"

void ApplyEffectParameters(Ludora::ParticleSystem& system, const EffectParameters& parameters) {
    if (parameters.startColors) system.SetParticleStartingColor(parameters.startColors->a, parameters.startColors->b);
    if (parameters.endColors) system.SetParticleEndingColor(parameters.endColors->a, parameters.endColors->b);
    system.SetEmissionRate(parameters.emissionRate.a, parameters.emissionRate.b);
    system.SetParticleSpeed(parameters.speed.a, parameters.speed.b);
    system.SetParticleStartingScale(parameters.startScales.a, parameters.startScales.b);
    system.SetParticleEndingScale(parameters.endScales.a, parameters.endScales.b);
    if (parameters.gravity) system.SetGravity(*parameters.gravity);
    system.SetParticleLifeTime(parameters.lifeTime.a, parameters.lifeTime.b);
}
