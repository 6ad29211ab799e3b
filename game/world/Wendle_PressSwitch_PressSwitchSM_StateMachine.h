#pragma once
// The plate machine of PressSwitch, "PressSwitchSM": held down in "ON", rising and counting down in
// "MOVING", released in "OFF" (the initial state, whose first entry clicks off once).

#include <cstdint>

namespace PressSwitchSM {
enum State : int32_t { ON, MOVING, OFF };
}
