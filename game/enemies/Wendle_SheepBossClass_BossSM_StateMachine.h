#pragma once
// The sheep boss's "BossSM": "IDLEFAST" (the initial state) faces the player, "COUNTDOWN" shows 1 to 3,
// "RUN" charges until it hits something, "STUNNED" lasts 3 s; after three stuns "IDLESLOW" leads to
// "WALK" and, three turns later, "DIZZY"; after a dizzy spell the countdown ends in "PANDEMONIUM".

#include <cstdint>

namespace SheepBossSM {
enum State : int32_t { STUNNED, IDLESLOW, DIZZY, WALK, COUNTDOWN, IDLEFAST, PANDEMONIUM, RUN };
}
