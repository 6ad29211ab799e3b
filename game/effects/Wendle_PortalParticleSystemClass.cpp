/*
 * Carries the particle system itself round a circle while its particles get no speed of their own.
 * The start hook sets radius, angle and step but leaves the centre to the portal.
 */
#include "game/effects/Wendle_PortalParticleSystemClass.h"

#include <cmath>

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(PortalParticleSystemClass, "PortalParticleSystemClass");
WENDLE_PARTICLE_SYSTEM_CLASS(PortalParticleSystemClass, "PortalParticleSystemClass");

namespace {

const EffectParameters kParameters{
    .startColors = EffectColors{{1, 0, 1, 1}, {1, 0, 1, 1}},
    .endColors = EffectColors{{1, 0, 1, 0}, {1, 0, 1, 0}},
    .emissionRate = {70, 70},
    .speed = {0, 0},
    .startScales = {{0.8f, 0.3f}, {0.3f, 0.8f}},
    .endScales = {{0.8f, 0.3f}, {0.3f, 0.8f}},
    .lifeTime = {1.5f, 1.5f},
};

}  // namespace

void PortalParticleSystemClass::OnStart() {
    ApplyEffectParameters(*this, kParameters);
    orbitRadius = 90.0f;
    orbitAngle = 0.0f;
    orbitStep = 5.0f;
}

// The step is per frame, not per second.
void PortalParticleSystemClass::Update(float dt) {
    (void)dt;
    const float a = orbitAngle * 0.017453292f;
    SetPositionX(std::cos(a) * orbitRadius + orbitCentre.x);
    SetPositionY(std::sin(a) * orbitRadius + orbitCentre.y);
    // Advanced after the position is set, so the first update after the start is at angle 0, at
    // orbitCentre.x + 90; 5 degrees a frame makes a circle in 72 updates.
    orbitAngle += orbitStep;
}
