/*
 * Keeps a pair of buttons exclusive: a touch on a released one sets its own flag and frame, then
 * clears those of its partner, found by name. ExpandPlatform polls the flag on each of its
 * updates. OnStart releases the button, so after a start neither side is active until the player
 * steps on one.
 */
#include "game/world/Wendle_ExpandPressSwitch.h"

#include <cstring>

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"

LUD_REGISTER_CLASS(ExpandPressSwitch, "ExpandPressSwitch");
WENDLE_SPRITE_CLASS(ExpandPressSwitch, "ExpandPressSwitch");

ExpandPressSwitch* ExpandPressSwitch::Clone() const { return LUD_NEW ExpandPressSwitch(*this); }

void ExpandPressSwitch::OnStart() {
    m_startPosition = GetPosition();
    pressed = false;
    SetUpStandardCollision();
    m_paused = false;
}

void ExpandPressSwitch::Update(float dt) {
    (void)dt;
    // Testing pressed here makes Press run once per activation, however long the player stands on
    // top.
    if (m_paused || pressed || !IsTouchingPlayer(kTopId)) return;
    const char* name = GetName().c_str();
    if (std::strcmp(name, "PressSwitchL") == 0) Press(false);
    else if (std::strcmp(name, "PressSwitchR") == 0) Press(true);
}

// The marker of the pressed side shows, the other hides; the other button is released.
void ExpandPressSwitch::Press(bool right) {
    // Set before the lookups, so the press holds even if a marker or the partner is not found.
    pressed = true;
    SetCurrentFrameIndex(kPressedFrame, false);
    if (Ludora::Sprite* left = FindOrReport<Ludora::Sprite>("CarrotL", "ERROR exPressSwitch Update carrotL"))
        left->SetVisible(!right);
    if (Ludora::Sprite* rightMarker = FindOrReport<Ludora::Sprite>("CarrotR", "ERROR exPressSwitch Update carrotR"))
        rightMarker->SetVisible(right);
    ExpandPressSwitch* other = FindOrReport<ExpandPressSwitch>(right ? "PressSwitchL" : "PressSwitchR",
                                                               "ERROR exPressSwitch Update exSwitch");
    if (!other) return;
    other->pressed = false;
    other->SetCurrentFrameIndex(kReleasedFrame, false);
}
