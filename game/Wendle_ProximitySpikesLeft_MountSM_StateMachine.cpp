/*
 * Turns contact with the wall's top into riding: entering one state mounts the player, entering
 * the other lets go. Getting on needs the wall in view as well as contact, while getting off looks
 * at contact alone, so scrolling out of view does not by itself drop a rider.
 */
#include "game/Wendle_ProximitySpikesLeft_MountSM_StateMachine.h"

#include "game/Wendle_PlayerClass.h"
#include "game/Wendle_ProximitySpikesLeft.h"

// Released 0.2 s after leaving the top.
void ProximitySpikesLeft::BuildMountSM() {
    using namespace MountSM;
    // The rows follow the State enum's order, since the transitions name their states by it.
    m_mountSM = BuildMachine<ProximitySpikesLeft>(
        "MountSM",
        {
            {.name = "MOUNT", .enter = &ProximitySpikesLeft::Ride},
            {.name = "UNMOUNTED", .enter = &ProximitySpikesLeft::StopRiding},
        },
        {
            {MOUNT, UNMOUNTED, &ProximitySpikesLeft::PlayerOffTop, 0.2f},
            {UNMOUNTED, MOUNT, &ProximitySpikesLeft::PlayerOnTopInView},
        },
        UNMOUNTED, this);
}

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
    return !IsTouchingPlayer(0);
}

bool ProximitySpikesLeft::PlayerOnTopInView(float dt) {
    (void)dt;
    return IsInView() && IsTouchingPlayer(0);
}
