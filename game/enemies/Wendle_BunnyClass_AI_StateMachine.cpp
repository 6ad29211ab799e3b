#include "game/enemies/Wendle_BunnyClass_AI_StateMachine.h"

#include "engine/Ludora_CollisionInfo.h"
#include "game/enemies/Wendle_BunnyClass.h"

void BunnyClass::BuildAI() {
    using namespace BunnyAI;
    m_ai = BuildMachine<BunnyClass>(
        "AI",
        {
            {.name = "IDLE", .enter = &BunnyClass::IdleEnter, .update = &BunnyClass::IdleUpdate},
            {.name = "MOVE", .enter = &BunnyClass::MoveEnter, .update = &BunnyClass::MoveUpdate,
             .exit = &BunnyClass::MoveExit},
        },
        {
            {IDLE, MOVE, &BunnyClass::Hopping},
            {MOVE, IDLE, &BunnyClass::Waiting},
        },
        IDLE, this);
}

void BunnyClass::IdleEnter(float dt) {
    idleTimer = 0.0;
    m_directionMoveSM->Reset(dt);
}

void BunnyClass::IdleUpdate(float dt) {
    idleTimer += dt;
    if (idleTimer >= idleDuration) actionCode = 1;
}

// The direction machine has just been reset, so the state named here is entered, with its impulse, at
// its next update: this frame's "MOVE" update. Any other facing leaves it where the reset put it.
void BunnyClass::MoveEnter(float dt) {
    (void)dt;
    if (facing == 0) m_directionMoveSM->SetState("RIGHT");
    else if (facing == 1) m_directionMoveSM->SetState("LEFT");
}

void BunnyClass::MoveUpdate(float dt) {
    m_directionMoveSM->Update(dt);
    const Ludora::CollisionInfo info = GetCollisionInfo();
    if (info.IsCollidedWithLineSegment(kGroundId) || info.IsCollidedWithSpriteLineSegment(kGroundId)) actionCode = 0;
}

void BunnyClass::MoveExit(float dt) {
    (void)dt;
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
}

bool BunnyClass::Hopping(float dt) {
    (void)dt;
    return actionCode == 1;
}

bool BunnyClass::Waiting(float dt) {
    (void)dt;
    return actionCode == 0;
}
