#pragma once
// The turret's "AI": "FIRING" and "IDLE" (the initial state) give way to each other on every update.

#include <cstdint>

namespace TurretAI {
enum State : int32_t { FIRING, IDLE };
}
