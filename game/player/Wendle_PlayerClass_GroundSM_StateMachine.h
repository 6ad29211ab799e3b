#pragma once
// The player's "GroundSM": walking, jumping, sliding, flinching, dying and the kick combo on the
// ground.

#include <cstdint>

namespace GroundSM {
enum State : int32_t { ATTACK, SLIDE, JUMP, MOVE, FLINCH, DEATH };
}
