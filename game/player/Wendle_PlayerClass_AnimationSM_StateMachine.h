#pragma once
// The player's "AnimationSM": picks the player's animation and the shoe overlays' from the action
// code; it also ends the kick combo and a flinch, ends the ground stomp when its landing is shown,
// plays the hover sound and, one second after a death, marks the player for respawn.

#include <cstdint>

namespace AnimationSM {
enum State : int32_t {
    WALLHANG,
    WALK,
    WALLJUMP,
    SKATE,
    DROP,
    JUMP,
    SLIDE,
    ATTACK,
    RUN,
    IDLE,
    FLINCH,
    DEATH,
    RESPAWN,
    GROUNDSTOMP,
    HOVER,
    GROUNDSTOMPING,
};
}
