#pragma once
// The riding machine of VMP, "VmpSM": the player rides in "MOUNTED" and not in "UNMOUNTED" (the
// initial state).

#include <cstdint>

namespace VmpSM {
enum State : int32_t { MOUNTED, UNMOUNTED };
}
