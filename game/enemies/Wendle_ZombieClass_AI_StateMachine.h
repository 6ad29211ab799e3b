#pragma once
// The zombie's "AI": "IDLE" (the initial state) while the player is out of range, "CHASE" while it is
// in range.

#include <cstdint>

namespace ZombieAI {
enum State : int32_t { IDLE, CHASE };
}
