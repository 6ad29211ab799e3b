/*
 * Reads the player's velocity against the lever's orientation to tell a left flick from a right
 * one.
 */
#include "game/world/Wendle_LeverFlick.h"

#include "game/base/Wendle_ObjectClass.h"
#include "game/player/Wendle_PlayerClass.h"

Flick FlickOf(const ObjectClass& lever, const PlayerClass* player) {
    if (!player || !lever.IsTouchingPlayer(ObjectClass::kTouchSegments)) return Flick::kNone;
    Math::Vector2D v;
    player->GetVelocity(v);
    const float d = lever.GetDirection().x;
    // Between the two limits neither flag holds: at 45 degrees x is about 0.71, so no movement
    // works the lever.
    const bool upright = d >= 0.9f;
    const bool turned = d <= 0.1f;
    if ((v.x < 0.0f && upright) || (v.y < 0.0f && turned)) return Flick::kLeft;
    if ((v.x > 0.0f && upright) || (v.y > 0.0f && turned)) return Flick::kRight;
    return Flick::kNone;
}
