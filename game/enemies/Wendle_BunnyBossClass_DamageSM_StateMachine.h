#pragma once
// The bunny boss's "DamageSM": watching for kicks in "NOTHIT" (the initial state), showing a counted
// hit for 0.12 s in "HIT", whose entry is where a boss out of health leaves the level.

#include <cstdint>

namespace BunnyBossDamageSM {
enum State : int32_t { NOTHIT, HIT };
}
