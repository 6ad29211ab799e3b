#pragma once
// The movement machine of the right spike wall, "ProxRSM": sliding in towards the left half in
// "MOVINGFORWARD", back to its start in "MOVINGBACK", waiting for the player in "IDLE" (the initial
// state).

#include <cstdint>

namespace ProxRSM {
enum State : int32_t { MOVINGFORWARD, MOVINGBACK, IDLE };
}
