#pragma once
// The camera's shake machine, "ShakescreenSM": resting in "IDLE", one step of the shake in each of
// the other states.

#include <cstdint>

namespace ShakescreenSM {
enum State : int32_t { DOWN, LEFT, IDLE, RIGHT, UP };
}
