#pragma once
// The riding machine of either spike wall, "MountSM": the player rides on the half's top in "MOUNT"
// and not in "UNMOUNTED" (the initial state). Each half builds its own from the same rows.

#include <cstdint>

#include "game/base/Wendle_MachineBuilder.h"
#include "game/world/Wendle_ProximitySpikesLeft.h"

namespace MountSM {
enum State : int32_t { MOUNT, UNMOUNTED };
}

// Released 0.2 s after leaving the top.
template <class Half>
MachinePtr<Half> ProximitySpikesLeft::BuildRidingMachine(Half* owner) {
    using namespace MountSM;
    return BuildMachine<Half>("MountSM",
                              {
                                  {.name = "MOUNT", .enter = &Half::Ride},
                                  {.name = "UNMOUNTED", .enter = &Half::StopRiding},
                              },
                              {
                                  {MOUNT, UNMOUNTED, &Half::PlayerOffTop, 0.2f},
                                  {UNMOUNTED, MOUNT, &Half::PlayerOnTopInView},
                              },
                              UNMOUNTED, owner);
}
