/*
 * Pushes the sheep left or right while the "AI" is in "MOVE" and turns it at the segments marked
 * for it. Unlike the bunny's, the conditions here write facing themselves, and the push updates
 * leave it alone.
 */
#include "game/enemies/Wendle_SheepClass_Direction_MoveSM_StateMachine.h"

#include "engine/Ludora_CollisionInfo.h"
#include "game/enemies/Wendle_SheepClass.h"

void SheepClass::BuildDirectionMoveSM() {
    using namespace SheepDirectionMoveSM;
    m_directionMoveSM = BuildMachine<SheepClass>(
        "Direction_MoveSM",
        {
            {.name = "RIGHT", .update = &SheepClass::PushRight},
            {.name = "LEFT", .update = &SheepClass::PushLeft},
        },
        {
            {RIGHT, LEFT, &SheepClass::TurnsLeft, 0.1f},
            {LEFT, RIGHT, &SheepClass::TurnsRight, 0.2f},
        },
        LEFT, this);
}

bool SheepClass::TouchesTurn() const {
    // Segments of the level and of other sprites both turn the sheep.
    const Ludora::CollisionInfo info = GetCollisionInfo();
    return info.IsCollidedWithLineSegment(kTurnId) || info.IsCollidedWithSpriteLineSegment(kTurnId);
}

void SheepClass::PushRight(float dt) { ApplyPush(static_cast<float>(moveForce), 0.0f, dt); }

void SheepClass::PushLeft(float dt) { ApplyPush(static_cast<float>(-moveForce), 0.0f, dt); }

bool SheepClass::TurnsLeft(float dt) {
    (void)dt;
    if (!TouchesTurn()) return false;
    // Set by the test itself, so the facing does not wait for the transition's delay;
    // SheepClass::Update mirrors the sprite for 1.
    facing = 1;
    return true;
}

bool SheepClass::TurnsRight(float dt) {
    (void)dt;
    if (!TouchesTurn()) return false;
    facing = 0;
    return true;
}
