#pragma once
// StarParticleEmitterClass: the emitter of the heads-up display's sparks. Each spark starts at a random
// point within a radius of the player's place on the screen (the player relative to the camera) and
// is aimed at a fixed point, faster the farther it starts from it.

#include "engine/Ludora_ParticleEmitter.h"
#include "math/Math_Vector2D.h"

class StarParticleEmitterClass : public Ludora::ParticleEmitter {
    LUD_CLASS(StarParticleEmitterClass)
public:
    StarParticleEmitterClass() { Initialize(); }
    // The engine part only.
    StarParticleEmitterClass(const StarParticleEmitterClass& other) : Ludora::ParticleEmitter(other) { Initialize(); }

    StarParticleEmitterClass* Clone() const override;
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;
    void Update(float dt) override { (void)dt; }

    void Initialize();

    Math::Vector2D origin;
    Math::Vector2D target;
    Math::Vector2D offset;
    float speedFactor = 0.0f;
    float radius = 0.0f;
    float angle = 0.0f;  // radians
    float maxRadius = 0.0f;
};
