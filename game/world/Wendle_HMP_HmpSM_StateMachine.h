#pragma once
// The riding machine of HMP, "HmpSM": the player rides in "MOUNTED" and not in "UNMOUNTED" (the
// initial state).

#include <cstdint>

namespace HmpSM {
enum State : int32_t { MOUNTED, UNMOUNTED };
}
