#pragma once
// The turret's "AnimationSM": "IDLE" (the initial state) and "ATTACK" follow the action code, which
// nothing in the turret sets; neither state has an action.

#include <cstdint>

namespace TurretAnimationSM {
enum State : int32_t { ATTACK, IDLE };
}
