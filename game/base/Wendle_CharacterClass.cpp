#include "game/base/Wendle_CharacterClass.h"

#include "core/Core_ClassRegistry.h"
#include "physics/Physics_Force.h"

LUD_REGISTER_CLASS(CharacterClass, "CharacterClass");

CharacterClass* CharacterClass::Clone() const { return LUD_NEW CharacterClass(*this); }

void CharacterClass::OnStart() {
    SetPosition(0.0f, 0.0f);
    health = 0.0;
    contactDamage = 0.0;
    facing = 0;
    actionCode = 0;
    terminalFallSpeed = 40.0;
    onGround = true;
}

void CharacterClass::ApplyGravity() {
    RemoveAllForces();
    AddForce(Core::SmartPointer<Physics2D::Force>(
        LUD_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), static_cast<float>(gravity))));
    Math::Vector2D velocity;
    GetVelocity(velocity);
    if (velocity.y <= terminalFallSpeed) SetVelocity(Math::Vector2D(velocity.x, static_cast<float>(terminalFallSpeed)));
}

void CharacterClass::ApplyPush(float x, float y, float time) {
    AddForce(Core::SmartPointer<Physics2D::Force>(LUD_NEW Physics2D::ConstantForce(Math::Vector2D(x, y), time)));
}

// The speed is held as a float: it is compared with the deceleration as a float too, so that a speed
// equal to the deceleration stops (a float 0.1 lies above the double 0.1).
void CharacterClass::ApplyFriction() {
    Math::Vector2D velocity;
    GetVelocity(velocity);
    const double vx = velocity.x;
    const float limit = static_cast<float>(deceleration);
    double next = 0.0;
    if (velocity.x > limit) next = vx * frictionMultiplier - deceleration;
    else if (velocity.x < -limit) next = vx * frictionMultiplier + deceleration;
    SetVelocity(Math::Vector2D(static_cast<float>(next), velocity.y));
}
