/*
 * Wires the left half's riding machine and supplies the handlers that the right half's machine
 * reuses through inheritance.
 */
#include "game/world/Wendle_ProximitySpikesLeft_MountSM_StateMachine.h"

#include "game/player/Wendle_PlayerClass.h"

void ProximitySpikesLeft::BuildMountSM() { m_mountSM = BuildRidingMachine(this); }

void ProximitySpikesLeft::Ride(float dt) {
    (void)dt;
    if (player) Mount(player);
}

void ProximitySpikesLeft::StopRiding(float dt) {
    (void)dt;
    if (player) UnMount(player);
}

bool ProximitySpikesLeft::PlayerOffTop(float dt) {
    (void)dt;
    // Unlike mounting, this ignores the view, so a rider carried out of sight stays mounted.
    return !IsTouchingPlayer(kTopSegments);
}

bool ProximitySpikesLeft::PlayerOnTopInView(float dt) {
    (void)dt;
    return IsInView() && IsTouchingPlayer(kTopSegments);
}
