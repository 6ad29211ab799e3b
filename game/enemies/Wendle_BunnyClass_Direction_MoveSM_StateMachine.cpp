/*
 * Pushes the bunny sideways while it hops and turns it at walls. The "AI" runs this machine from
 * MoveUpdate; the push updates write facing on contact, and the transition conditions only read
 * it.
 */
#include "game/enemies/Wendle_BunnyClass_Direction_MoveSM_StateMachine.h"

#include "engine/Ludora_CollisionInfo.h"
#include "game/enemies/Wendle_BunnyClass.h"

void BunnyClass::BuildDirectionMoveSM() {
    using namespace BunnyDirectionMoveSM;
    m_directionMoveSM = BuildMachine<BunnyClass>(
        "Direction_MoveSM",
        {
            {.name = "RIGHT", .enter = &BunnyClass::Jump, .update = &BunnyClass::PushRight},
            {.name = "LEFT", .enter = &BunnyClass::Jump, .update = &BunnyClass::PushLeft},
        },
        {
            {RIGHT, LEFT, &BunnyClass::FacesLeft, 0.1f},
            {LEFT, RIGHT, &BunnyClass::FacesRight, 0.1f},
        },
        LEFT, this);
}

bool BunnyClass::TouchesWall() const {
    const Ludora::CollisionInfo info = GetCollisionInfo();
    return info.IsCollidedWithLineSegment(kWallId) || info.IsCollidedWithSpriteLineSegment(kWallId);
}

// Runs on entry only, so a state gives one upward push, while its sideways push repeats with every
// update.
void BunnyClass::Jump(float dt) { ApplyPush(0.0f, static_cast<float>(jumpForce), dt); }

void BunnyClass::PushRight(float dt) {
    ApplyPush(static_cast<float>(moveForce), 0.0f, dt);
    if (TouchesWall()) facing = 1;
}

void BunnyClass::PushLeft(float dt) {
    ApplyPush(static_cast<float>(-moveForce), 0.0f, dt);
    if (TouchesWall()) facing = 0;
}

bool BunnyClass::FacesLeft(float dt) {
    (void)dt;
    // 1 is left and 0 is right, the same coding by which MoveEnter picks the state.
    return facing == 1;
}

bool BunnyClass::FacesRight(float dt) {
    (void)dt;
    return facing == 0;
}
