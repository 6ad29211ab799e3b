#pragma once
// The bunny's "AI": waiting out its idle duration in "IDLE" (the initial state), hopping in "MOVE"
// until it lands.

#include <cstdint>

namespace BunnyAI {
enum State : int32_t { IDLE, MOVE };
}
