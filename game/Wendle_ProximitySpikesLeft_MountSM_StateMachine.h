#pragma once
// The riding machine of either spike wall, "MountSM": the player rides on the half's top in "MOUNT"
// and not in "UNMOUNTED" (the initial state).

#include <cstdint>

namespace MountSM {
enum State : int32_t { MOUNT, UNMOUNTED };
}
