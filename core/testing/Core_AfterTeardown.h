#pragma once
// Work a death-test child runs at its exit after the memory pool's exit-time teardown, as the
// destructor of a static object in a program's own file meets it (a fuzz target's game, whatever it
// held last). The holder is a static of the including file, so it is made, like such an object, before
// the engine's own statics bring the pool up, and destroyed after the teardown. The child then calls
// std::exit.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "core/Core_Memory.h"

namespace CoreTesting
{
namespace
{

// A request size that nothing else takes: after the teardown its size class is gone.
constexpr std::size_t kTeardownMarkSize = 4094;

struct AfterTheTeardownSlot
{
    std::function<void()> work;
    ~AfterTheTeardownSlot()
    {
        if (!work)
            return;
        if (Core::MemoryPool::GetInstance().GetElementSize(kTeardownMarkSize) != 0) {
            std::fputs("the memory pool was not torn down before the exit work\n", stderr);
            std::_Exit(4);
        }
        work();
    }
};

// An empty std::function allocates nothing: making it does not bring the pool up.
AfterTheTeardownSlot g_afterTheTeardown;

// Replaces the work set before.
inline void RunAfterTheTeardown(std::function<void()> work)
{
    Core::MemoryPool& pool = Core::MemoryPool::GetInstance();
    pool.Free(pool.Allocate(kTeardownMarkSize), kTeardownMarkSize);
    g_afterTheTeardown.work = std::move(work);
}

} // namespace
} // namespace CoreTesting
