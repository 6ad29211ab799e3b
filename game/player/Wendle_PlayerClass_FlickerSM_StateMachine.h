#pragma once
// The player's "FlickerSM": while the player cannot be hurt it and its shoe blink, hidden and shown
// in turn; it always comes to rest shown.

#include <cstdint>

namespace FlickerSM {
enum State : int32_t { INVISIBLE, VISIBLE };
}
