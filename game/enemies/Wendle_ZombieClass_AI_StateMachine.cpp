/*
 * Builds the machine that decides between waiting and chasing. Its transitions test the range flag
 * that Update refreshes beforehand, and its enter hooks publish the choice as an action code, 0 or
 * 1, for the animation machine.
 */
#include "game/enemies/Wendle_ZombieClass_AI_StateMachine.h"

#include "game/Wendle_FindObject.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/enemies/Wendle_ZombieClass.h"

void ZombieClass::BuildAI() {
    using namespace ZombieAI;
    m_ai = BuildMachine<ZombieClass>(
        "AI",
        {
            {.name = "IDLE", .enter = &ZombieClass::IdleEnter},
            {.name = "CHASE", .enter = &ZombieClass::ChaseEnter, .update = &ZombieClass::Chase},
        },
        {
            {IDLE, CHASE, &ZombieClass::InRange},
            {CHASE, IDLE, &ZombieClass::OutOfRange},
        },
        IDLE, this);
}

void ZombieClass::IdleEnter(float dt) {
    (void)dt;
    actionCode = 0;
}

void ZombieClass::ChaseEnter(float dt) {
    (void)dt;
    actionCode = 1;
}

// Toward the player, left when it stands straight above or below; the push lasts this frame only (the
// next gravity step removes it).
void ZombieClass::Chase(float dt) {
    // If no player is found, the facing keeps its last value and the push still goes that way.
    if (const PlayerClass* found = FindObject<PlayerClass>("Player"))
        facing = found->GetPositionX() > GetPositionX() ? 0 : 1;
    // Facing 0 pushes by +100 and 1 by -100, with the force OnStart sets; another value gives no
    // push.
    if (facing == 0) ApplyPush(static_cast<float>(moveForce), 0.0f, dt);
    else if (facing == 1) ApplyPush(static_cast<float>(-moveForce), 0.0f, dt);
}

bool ZombieClass::InRange(float dt) {
    (void)dt;
    return playerInRange;
}

bool ZombieClass::OutOfRange(float dt) { return !InRange(dt); }
