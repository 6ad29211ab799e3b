#pragma once
// DeathParticleEmitterClass: the emitter of the death burst and of the star pick-up burst. It sends
// its particles from one point in a fixed round of six directions, three to the upper right and three
// to the upper left, and starts the round again after the sixth.

#include <array>
#include <cstdint>

#include "engine/Ludora_ParticleEmitter.h"
#include "math/Math_Vector2D.h"

class DeathParticleEmitterClass : public Ludora::ParticleEmitter {
    LUD_CLASS(DeathParticleEmitterClass)
public:
    DeathParticleEmitterClass() { Initialize(); }
    // The engine part only: the copy starts its round afresh.
    DeathParticleEmitterClass(const DeathParticleEmitterClass& other) : Ludora::ParticleEmitter(other) { Initialize(); }

    DeathParticleEmitterClass* Clone() const override;
    void GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) override;
    void Update(float dt) override { (void)dt; }

    void Initialize();

    Math::Vector2D position;
    std::array<float, 6> angles{};  // degrees
    std::array<Math::Vector2D, 6> directions{};
    int32_t nextDirection = 0;

private:
    void ComputeDirections();
};
