/*
 * Supplies the path and ride code that derived platforms call from their own updates. Init sets
 * both ends, the step and the initial motion; Shuttle then advances along one axis and reverses
 * the step after an overshoot. Carry, KeepCarrying and Drop handle the player, and they accept a
 * null one.
 */
#include "game/world/Wendle_MovingPlatform.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(MovingPlatform, "MovingPlatform");
WENDLE_SPRITE_CLASS(MovingPlatform, "MovingPlatform");

MovingPlatform* MovingPlatform::Clone() const { return LUD_NEW MovingPlatform(*this); }

void MovingPlatform::Init(const Math::Vector2D& start, int32_t offsetX, int32_t offsetY,
                          const Math::Vector2D& stepPerUpdate, bool startMoving) {
    SetPosition(start);
    m_startPosition = start;
    farEnd = Math::Vector2D(start.x + static_cast<float>(offsetX), start.y + static_cast<float>(offsetY));
    moving = startMoving;
    step = stepPerUpdate;
}

void MovingPlatform::Shuttle(Axis axis, bool forward) {
    const bool horizontal = axis == kHorizontal;
    const auto along = [horizontal](const Math::Vector2D& v) { return horizontal ? v.x : v.y; };
    const float stride = along(step);
    if (horizontal) SetPosition(GetPositionX() + stride, GetPositionY());
    else SetPosition(GetPositionX(), GetPositionY() + stride);

    const float now = along(GetPosition());
    // The comparisons are strict, so landing exactly on an end is no turn yet; the next step
    // overshoots and triggers it.
    const bool pastFar = forward ? along(farEnd) < now : along(farEnd) > now;
    const bool pastStart = forward ? along(m_startPosition) > now : along(m_startPosition) < now;
    if (!pastFar && !pastStart) return;
    const Math::Vector2D& end = pastFar ? farEnd : m_startPosition;
    if (horizontal) {
        // The stride still has its old sign here, so subtracting it leads back inside. With ends 0
        // and 100 and stride 30, a move from 90 to 120 is put at 100 - 30 = 70 and the step
        // becomes -30.
        SetPosition(end.x - stride, end.y);
        step.x = -step.x;
    } else {
        SetPosition(end.x, end.y - stride);
        step.y = -step.y;
    }
}

void MovingPlatform::Carry(PlayerClass* player) {
    if (player) Mount(player);
    // Set even without a player, so the platform starts regardless.
    moving = true;
}

void MovingPlatform::Drop(PlayerClass* player) {
    if (player) UnMount(player);
}

void MovingPlatform::KeepCarrying(PlayerClass* player, bool onTop) {
    // An object rides one support at a time: standing across two platforms, the player rides the one
    // that mounted it last, and once that one drops it the other must take it up again.
    if (player && onTop && !player->GetMountSupport()) Mount(player);
}
