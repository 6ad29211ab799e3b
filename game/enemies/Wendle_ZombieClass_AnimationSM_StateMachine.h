#pragma once
// The zombie's "AnimationSM": "IDLE" (the initial state) and "MOVE" follow its action code; neither
// has an action.

#include <cstdint>

namespace ZombieAnimationSM {
enum State : int32_t { IDLE, MOVE };
}
