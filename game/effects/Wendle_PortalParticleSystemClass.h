#pragma once
// PortalParticleSystemClass: particles circling the level's exit portal. The portal drives the level's
// template itself and sets the centre of the circle; the system moves a fixed angle along it every
// frame.

#include "game/base/Wendle_ParticleEffect.h"

class PortalParticleSystemClass : public ParticleEffect<PortalParticleSystemClass> {
    LUD_CLASS(PortalParticleSystemClass)
public:
    PortalParticleSystemClass() = default;
    PortalParticleSystemClass(const Core::String& texturePath, uint32_t count, float size, const Math::Vector2D& gravity)
        : ParticleEffect(texturePath, count, size, gravity) {}
    // The copy circles no centre until its portal sets one; its start hook sets the orbit again.
    PortalParticleSystemClass(const PortalParticleSystemClass& other) : ParticleEffect(other) {}

    void OnStart() override;
    void Update(float dt) override;

    float orbitRadius = 0.0f;
    float orbitAngle = 0.0f;  // degrees, growing without wrapping
    float orbitStep = 0.0f;   // degrees per frame
    Math::Vector2D orbitCentre;
};
