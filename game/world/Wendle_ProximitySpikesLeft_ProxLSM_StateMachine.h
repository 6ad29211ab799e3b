#pragma once
// The movement machine of the left spike wall, "ProxLSM": sliding back to its start in "MOVINGBACK",
// sliding in towards the right half in "MOVINGFORWARD", waiting for the player in "IDLE" (the initial
// state).

#include <cstdint>

namespace ProxLSM {
enum State : int32_t { MOVINGBACK, MOVINGFORWARD, IDLE };
}
