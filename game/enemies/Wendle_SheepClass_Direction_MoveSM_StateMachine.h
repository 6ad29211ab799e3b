#pragma once
// The sheep's "Direction_MoveSM": pushing right in "RIGHT", left in "LEFT" (the initial state). The
// turn test mirrors the sheep as soon as it touches; the push turns only once the touch has lasted.

#include <cstdint>

namespace SheepDirectionMoveSM {
enum State : int32_t { RIGHT, LEFT };
}
