/*
 * Moves a platform one step per update away from or back to its home, following the pressed flag
 * of a button looked up by name each time. Init gives home, speed and reach, and Update turns the
 * object's own name into a button name and a sign, so that Slide serves both sides. The expanded
 * flag selects the half of the motion: outward only while false, homeward only while true.
 */
#include "game/world/Wendle_ExpandPlatform.h"

#include <cstring>

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/world/Wendle_ExpandPressSwitch.h"

LUD_REGISTER_CLASS(ExpandPlatform, "ExpandPlatform");
WENDLE_SPRITE_CLASS(ExpandPlatform, "ExpandPlatform");

ExpandPlatform* ExpandPlatform::Clone() const { return LUD_NEW ExpandPlatform(*this); }

void ExpandPlatform::Init(const Math::Vector2D& home, float slideSpeed, float slideReach) {
    m_startPosition = home;
    SetPosition(home);
    speed = slideSpeed;
    reach = slideReach;
}

void ExpandPlatform::OnStart() {
    expanded = false;
    SetUpStandardCollision();
    SetSolid(false);
}

// Geometry collision once out; the bounding rectangle only while home or on the way.
void ExpandPlatform::SetSolid(bool solid) {
    if (Collision2D::DynamicObject* collision = GetCollisionObject()) collision->SetCollisionType(solid ? 1 : 0);
}

void ExpandPlatform::Update(float dt) {
    (void)dt;
    if (m_paused) return;
    const char* name = GetName().c_str();
    if (std::strcmp(name, "ExpandPlatformR") == 0) Slide("PressSwitchR", "ERROR ExPlatform Move() exSwitchR", 1.0f);
    else if (std::strcmp(name, "ExpandPlatformL") == 0)
        Slide("PressSwitchL", "ERROR ExPlatform Move() exSwitchL", -1.0f);
}

void ExpandPlatform::Slide(const char* buttonName, const char* errorText, float direction) {
    const ExpandPressSwitch* button = FindOrReport<ExpandPressSwitch>(buttonName, errorText);
    if (!button) return;
    if (!expanded && button->pressed) {
        SetPositionX(GetPositionX() + speed * direction);
        // Multiplying by direction gives the outward distance on either side. For the left
        // platform with home 100 and reach 50, x = 48 gives (48 - 100) * -1 = 52, so it is set to
        // exactly 50.
        if (reach <= (GetPositionX() - m_startPosition.x) * direction) {
            SetPositionX(m_startPosition.x + reach * direction);
            expanded = true;
            SetSolid(true);
        }
    } else if (expanded && !button->pressed) {
        SetSolid(false);
        SetPositionX(GetPositionX() - speed * direction);
        if ((GetPositionX() - m_startPosition.x) * direction <= 0.0f) {
            expanded = false;
            // Removes the overshoot of the last step.
            SetPosition(m_startPosition);
        }
    }
}
