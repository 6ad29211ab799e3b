#include "game/world/Wendle_TempPlatform.h"

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_SmartPointer.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "physics/Physics_Force.h"

LUD_REGISTER_CLASS(TempPlatform, "TempPlatform");
WENDLE_SPRITE_CLASS(TempPlatform, "TempPlatform");

TempPlatform* TempPlatform::Clone() const { return LUD_NEW TempPlatform(*this); }

void TempPlatform::Init(const Math::Vector2D& position, float delaySeconds) {
    SetPosition(position);
    m_startPosition = position;
    delay = delaySeconds;
}

void TempPlatform::OnStart() {
    elapsed = 0.0f;
    fallDistance = 100.0f;
    triggered = false;
    if (Collision2D::DynamicObject* collision = GetCollisionObject()) collision->SetZCollision(kGroupWorld);
    SetZOrder(0.0f);
    m_paused = false;
    MakeSound("TempPlatform.ogg", "TempPlatform", 0.6f, 0.8f);
}

// Touches after the first only restart the sound. The fall begins once the count is strictly past the
// delay; a paused platform keeps its count and forces but adds neither.
void TempPlatform::Update(float dt) {
    if (m_paused) return;
    if (IsInView() && IsTouchingPlayer(kTopSegments)) {
        triggered = true;
        PlaySound();
    }
    if (!triggered) return;
    elapsed += dt;
    if (!(delay < elapsed)) return;
    AddForce(Core::SmartPointer<Physics2D::Force>(LUD_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), 5.0f)));
    if (m_startPosition.y - GetPositionY() > fallDistance) Destroy();
}
