#pragma once
// The lever machine of SwitchPerma, "SwitchPermaSM": resting right and on in "FLICKRIGHT", resting left
// and off in "FLICKLEFT" (the initial state). Leaving either rebuilds the lever's platforms.

#include <cstdint>

namespace SwitchPermaSM {
enum State : int32_t { FLICKRIGHT, FLICKLEFT };
}
