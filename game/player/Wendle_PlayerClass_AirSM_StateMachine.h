#pragma once
// The player's "AirSM": steering and rising or falling in the air, the winged shoes' air jump, the
// jetstream shoes' wall hang and wall jump, the heavy shoes' ground stomp, and a flinch's knockback.
// Every airborne phase starts in "MOVE": landing resets the machine.

#include <cstdint>

namespace AirSM {
enum State : int32_t { ATTACK, FLINCH, WALLHANG, AIRJUMP, WALLJUMP, MOVE, DEATH, GROUNDSTOMP };
}
