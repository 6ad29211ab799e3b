#pragma once
// The bunny's "Direction_MoveSM": pushing right in "RIGHT", left in "LEFT" (the initial state); each
// entry is a hop's upward impulse. A wall turns the bunny's facing at once, the push 0.1 s later.

#include <cstdint>

namespace BunnyDirectionMoveSM {
enum State : int32_t { RIGHT, LEFT };
}
