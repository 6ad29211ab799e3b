/*
 * Picks a random start for a spark and the step that carries it towards the target. The player and
 * camera are looked up again on every call, so no pointer to either is kept between calls. The
 * radius, angle, offset and speedFactor members are working values that each call rewrites.
 */
#include "game/effects/Wendle_StarParticleEmitterClass.h"

#include <cmath>

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Random.h"
#include "game/player/Wendle_CameraClass.h"
#include "game/Wendle_FindObject.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(StarParticleEmitterClass, "StarParticleEmitterClass");

StarParticleEmitterClass* StarParticleEmitterClass::Clone() const {
    auto* clone = LUD_NEW StarParticleEmitterClass(*this);
    CloneScriptInto(*clone);
    return clone;
}

// Both constructors run this, so a clone starts from these values and not from the original's.
void StarParticleEmitterClass::Initialize() {
    origin = Math::Vector2D(0.0f, 0.0f);
    target = Math::Vector2D(600.0f, 350.0f);
    offset = Math::Vector2D(0.0f, 0.0f);
    speedFactor = 10.0f;
    radius = 0.0f;
    angle = 0.0f;
    maxRadius = 150.0f;
}

void StarParticleEmitterClass::GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) {
    radius = Ludora::RandomFloat(0.0f, maxRadius);
    angle = Ludora::RandomFloat(0.0f, 360.0f) * 0.017453292f;
    offset = Math::Vector2D(std::cos(angle) * radius, std::sin(angle) * radius);
    // Without the player or the camera the sparks start around the screen's centre.
    Math::Vector2D onScreen;
    const PlayerClass* player = FindObject<PlayerClass>("Player");
    const CameraClass* camera = FindObject<CameraClass>("Camera");
    if (player && camera) onScreen = player->GetPosition() - camera->GetPosition();
    position = origin + offset + onScreen;
    direction = target - position;
    // Taken before Normalize, which discards the length. The result is the distance times dt: a
    // spark 300 away at a dt of 0.02 gets a step of length 6.
    speedFactor = direction.Length() * dt;
    direction.Normalize();
    direction = direction * speedFactor;
}
