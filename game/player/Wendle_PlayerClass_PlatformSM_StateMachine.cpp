/*
 * Chooses between two nested machines: each update in GROUND runs the ground machine, each update
 * in AIR the air machine. Either contact test is enough to land, while leaving takes a cleared
 * onGround or a lasting loss of both contacts. The enter and exit hooks reset what the other side
 * left behind.
 */
#include "game/player/Wendle_PlayerClass_PlatformSM_StateMachine.h"

#include "game/player/Wendle_JetstreamParticleSystemClass.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/player/Wendle_ShoeClass.h"

void PlayerClass::BuildPlatformSM() {
    using namespace PlatformSM;
    using P = PlayerClass;
    m_platformSM = BuildMachine<P>(
        "PlatformSM",
        {
            {.name = "AIR", .enter = &P::PlatformAirEnter, .update = &P::PlatformAirUpdate, .exit = &P::PlatformAirExit},
            {.name = "GROUND", .enter = &P::PlatformGroundEnter, .update = &P::PlatformGroundUpdate},
        },
        {
            {AIR, GROUND, &P::Lands},
            {AIR, GROUND, &P::LandsOnCrate},
            {GROUND, AIR, &P::LeftGround},
            // Losing every ground contact without a jump leaves the ground only after a while.
            {GROUND, AIR, &P::LostGroundContact, 0.1f},
        },
        GROUND, this);
}

// Walking off a ledge counts as a jump: only shoes with two jumps can jump again in the air.
void PlayerClass::PlatformAirEnter(float dt) {
    SetCurrentFrameIndex(1, false);
    onGround = false;
    // Assigned, not added: a ground jump has already counted 0 to 1 and stays at 1, while a walk
    // off a ledge becomes 1 here.
    jumpsUsed = 1;
    m_groundSM->Reset(dt);
    controlFlags[kFrictionOff] = false;
}

void PlayerClass::PlatformAirUpdate(float dt) { m_airSM->Update(dt); }

void PlayerClass::PlatformAirExit(float) {
    airGlide = false;
    // TakeShoeValues leaves friction alone during a glide, so shoes changed in mid-glide get their
    // friction here.
    frictionMultiplier = WornShoe().frictionMultiplier;
}

void PlayerClass::PlatformGroundEnter(float dt) {
    SetCurrentFrameIndex(0, false);
    RemoveAllForces();
    onGround = true;
    airGlide = false;
    m_airSM->Reset(dt);
    jumpsUsed = 0;
    HideJetstream();
    // A fatal flinch throws the player up first; death begins only on this landing.
    if (actionCode == kFlinching && health <= 0.0) actionCode = kDead;
}

void PlayerClass::PlatformGroundUpdate(float dt) { m_groundSM->Update(dt); }

bool PlayerClass::Lands(float) { return TouchesGround(); }

// During a stomp this contact does not count as landing; only TouchesGround ends the fall.
bool PlayerClass::LandsOnCrate(float) { return actionCode != kGroundStomp && LineOrSpriteLine(12); }

bool PlayerClass::LeftGround(float) { return !onGround; }

bool PlayerClass::LostGroundContact(float) { return !TouchesGround() && !LineOrSpriteLine(12); }
