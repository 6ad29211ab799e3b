#pragma once
// The bunny's "AnimationSM": the resting animation stopped in "IDLE" (the initial state), the hopping
// one playing in "MOVE".

#include <cstdint>

namespace BunnyAnimationSM {
enum State : int32_t { IDLE, MOVE };
}
