/*
 * Advances one shared state atomically and returns 15 of its bits.
 */
#include "core/Core_Random.h"

#include <atomic>

namespace Core {

namespace {
std::atomic<uint32_t> g_state{1};
}

int Rand15() {
    uint32_t state = g_state.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        // A failed exchange reloads state, so the step is recomputed. From state 1, next is
        // 2745024 and the result 41.
        next = state * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

void SeedRand15(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }
uint32_t GetRand15State() { return g_state.load(std::memory_order_relaxed); }
void SetRand15State(uint32_t state) { g_state.store(state, std::memory_order_relaxed); }

}  // namespace Core
