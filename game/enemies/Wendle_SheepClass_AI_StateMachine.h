#pragma once
// The sheep's "AI": standing in "IDLE" (the initial state) for its idle duration, moving in "MOVE" for
// its move duration.

#include <cstdint>

namespace SheepAI {
enum State : int32_t { IDLE, MOVE };
}
