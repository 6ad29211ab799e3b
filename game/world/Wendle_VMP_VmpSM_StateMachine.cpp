/*
 * Builds the two-state riding machine and supplies its handlers and conditions, which all rest on
 * one test of the platform's top segments.
 */
#include "game/world/Wendle_VMP_VmpSM_StateMachine.h"

#include "game/world/Wendle_VMP.h"

// Touching the top again within the 0.2 s keeps the player mounted.
void VMP::BuildVmpSM() {
    using namespace VmpSM;
    // The state rows stand in the order of the enum, MOUNTED 0 and UNMOUNTED 1, which the
    // transitions and the initial state use.
    m_vmpSM = BuildMachine<VMP>("VmpSM",
                                {
                                    {.name = "MOUNTED", .enter = &VMP::MountPlayer, .update = &VMP::KeepPlayerMounted},
                                    {.name = "UNMOUNTED", .enter = &VMP::UnmountPlayer},
                                },
                                {
                                    {MOUNTED, UNMOUNTED, &VMP::PlayerOffTop, 0.2f},
                                    {UNMOUNTED, MOUNTED, &VMP::PlayerOnTop},
                                },
                                UNMOUNTED, this);
}

void VMP::MountPlayer(float dt) {
    (void)dt;
    Carry(player);
}

// Passes on this update's touch, which can already be gone while the 0.2 s still run.
void VMP::KeepPlayerMounted(float dt) { KeepCarrying(player, PlayerOnTop(dt)); }

void VMP::UnmountPlayer(float dt) {
    (void)dt;
    Drop(player);
}

bool VMP::PlayerOnTop(float dt) {
    (void)dt;
    return IsTouchingPlayer(kTopSegments) != 0;
}

bool VMP::PlayerOffTop(float dt) { return !PlayerOnTop(dt); }
