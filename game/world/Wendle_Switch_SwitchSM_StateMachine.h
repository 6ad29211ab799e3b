#pragma once
// The plate machine of Switch, "SwitchSM": on and sinking in "ON", off and rising in "OFF" (the
// initial state).

#include <cstdint>

namespace SwitchSM {
enum State : int32_t { ON, OFF };
}
