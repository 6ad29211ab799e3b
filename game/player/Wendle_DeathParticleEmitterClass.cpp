/*
 * Turns six fixed angles into a table of unit vectors when the emitter is made or copied, then
 * hands them out by a running index; the frame time plays no part.
 */
#include "game/player/Wendle_DeathParticleEmitterClass.h"

#include <cmath>

#include "core/Core_ClassRegistry.h"

LUD_REGISTER_CLASS(DeathParticleEmitterClass, "DeathParticleEmitterClass");

DeathParticleEmitterClass* DeathParticleEmitterClass::Clone() const {
    auto* clone = LUD_NEW DeathParticleEmitterClass(*this);
    CloneScriptInto(*clone);
    return clone;
}

void DeathParticleEmitterClass::Initialize() {
    position = Math::Vector2D(10.0f, 10.0f);
    angles = {10.0f, 20.0f, 40.0f, 170.0f, 160.0f, 140.0f};
    nextDirection = 0;
    ComputeDirections();
}

void DeathParticleEmitterClass::ComputeDirections() {
    for (size_t i = 0; i < angles.size(); ++i) {
        // Degrees to radians: 10 becomes about 0.1745, which gives the direction (0.985, 0.174).
        const float a = angles[i] * 0.017453292f;
        directions[i] = Math::Vector2D(std::cos(a), std::sin(a));
    }
}

void DeathParticleEmitterClass::GetPositionAndDirection(float dt, Math::Point2D& out, Math::Vector2D& direction) {
    (void)dt;
    out = position;
    // The sixth call leaves 6 in the index, so it goes back to 0 before the read.
    if (nextDirection > 5 || nextDirection < 0) nextDirection = 0;
    direction = directions[static_cast<size_t>(nextDirection)];
    direction.Normalize();
    nextDirection += 1;
}
