#pragma once
// The engine's one pseudo-random generator: 15-bit values (0..32767) from a fixed linear congruential
// sequence, so runs repeat exactly. Nothing seeds it unless the game asks.

#include <cstdint>

namespace Core {

constexpr int kRandMax = 32767;

int Rand15();
void SeedRand15(uint32_t seed);
uint32_t GetRand15State();
void SetRand15State(uint32_t state);

}  // namespace Core
