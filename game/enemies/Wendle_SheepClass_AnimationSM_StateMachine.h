#pragma once
// The sheep's "AnimationSM": the standing animation stopped in "IDLE" (the initial state), the walking
// one playing in "MOVE".

#include <cstdint>

namespace SheepAnimationSM {
enum State : int32_t { IDLE, MOVE };
}
