/*
 * Decides when the player rides the platform, using touch on the top edge as the only condition.
 * Entering MOUNTED goes through Carry, which also sets the moving flag; entering UNMOUNTED drops
 * the player but leaves that flag set, so an empty platform goes on shuttling.
 */
#include "game/world/Wendle_HMP_HmpSM_StateMachine.h"

#include "game/world/Wendle_HMP.h"

// Touching the top again within the 0.2 s keeps the player mounted.
void HMP::BuildHmpSM() {
    using namespace HmpSM;
    m_hmpSM = BuildMachine<HMP>("HmpSM",
                                {
                                    {.name = "MOUNTED", .enter = &HMP::MountPlayer, .update = &HMP::KeepPlayerMounted},
                                    {.name = "UNMOUNTED", .enter = &HMP::UnmountPlayer},
                                },
                                {
                                    {MOUNTED, UNMOUNTED, &HMP::PlayerOffTop, 0.2f},
                                    {UNMOUNTED, MOUNTED, &HMP::PlayerOnTop},
                                },
                                UNMOUNTED, this);
}

void HMP::MountPlayer(float dt) {
    (void)dt;
    Carry(player);
}

// Also runs while the 0.2 s delay counts down, so the present touch is passed on: without it a
// player in the air could be mounted again.
void HMP::KeepPlayerMounted(float dt) { KeepCarrying(player, PlayerOnTop(dt)); }

void HMP::UnmountPlayer(float dt) {
    (void)dt;
    Drop(player);
}

bool HMP::PlayerOnTop(float dt) {
    (void)dt;
    return IsTouchingPlayer(kTopSegments) != 0;
}

bool HMP::PlayerOffTop(float dt) { return !PlayerOnTop(dt); }
