#include "game/world/Wendle_Spring.h"

#include <cmath>

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/player/Wendle_ShoeClass.h"

LUD_REGISTER_CLASS(Spring, "Spring");
WENDLE_SPRITE_CLASS(Spring, "Spring");

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kQuarterTurn = 1.5707964f;

}  // namespace

Spring* Spring::Clone() const { return LUD_NEW Spring(*this); }

void Spring::Init(const Math::Vector2D& position, double launchPower, double angleDegrees) {
    SetPosition(position);
    m_startPosition = position;
    angle = static_cast<float>(angleDegrees) * kDegreesToRadians;
    SetDirection(std::cos(angle), std::sin(angle));
    power = static_cast<float>(launchPower);
    launchVelocity = Math::Vector2D(power * std::cos(angle + kQuarterTurn), power * std::sin(angle + kQuarterTurn));
}

void Spring::OnStart() {
    m_startPosition = GetPosition();
    SetUpStandardCollision();
    player = FindOrReport<PlayerClass>("Player", "ERROR Spring player");
    MakeSound("Spring.ogg", "Spring", 1.0f, 1.0f);
}

void Spring::Update(float dt) {
    (void)dt;
    if (!IsInView() || !IsTouchingPlayer(kTouchSegments)) return;
    if (player) Launch();
}

// Only the velocity, the abilities and the action code change: jumps, the on-ground flag and the
// machines are the player's own to settle from the new velocity.
void Spring::Launch() {
    player->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    player->SetVelocity(launchVelocity);
    player->DeactivateShoeAbilities();
    // Ends a ground stomp's stamina drain.
    if (ShoeClass* heavy = player->shoes[PlayerClass::kHeavy]) heavy->inUse = false;
    player->actionCode = PlayerClass::kIdle;
    PlaySound();
}
