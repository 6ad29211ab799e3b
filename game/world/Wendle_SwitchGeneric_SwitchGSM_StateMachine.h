#pragma once
// The lever machine of SwitchGeneric, "SwitchGSM": resting right with the targets out in "FLICKRIGHT",
// resting left with them home in "FLICKLEFT" (the initial state, whose first entry clicks off once).

#include <cstdint>

namespace SwitchGSM {
enum State : int32_t { FLICKRIGHT, FLICKLEFT };
}
