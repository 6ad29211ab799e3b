#pragma once
// The caption machine of DisplayText, "FadingSM": fading in while the player is inside the rectangle,
// fading out (the initial state) while outside.

#include <cstdint>

namespace FadingSM {
enum State : int32_t { FADEIN, FADEOUT };
}
