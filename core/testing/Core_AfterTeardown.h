#pragma once
// Work a death-test child runs at its exit after the memory pool's exit-time teardown, as the
// destructor of a static object in a program's own file meets it (a fuzz target's game, whatever it
// held last). The holder is a static of the including file, so it is made, like such an object, before
// the engine's own statics bring the pool up, and destroyed after the teardown. The child then calls
// std::exit. Work for after the pool's exit handler, whether or not that handler tore the pool down
// (it leaves the pool whole to a thread still using it), skips the check that it did.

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
    bool wantsTheTeardown = true;
    ~AfterTheTeardownSlot()
    {
        if (!work)
            return;
        if (wantsTheTeardown && Core::MemoryPool::GetInstance().GetElementSize(kTeardownMarkSize) != 0) {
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
    g_afterTheTeardown.wantsTheTeardown = true;
    g_afterTheTeardown.work = std::move(work);
}

// Replaces the work set before. Makes no request of the pool: a capture-free lambda's std::function
// allocates nothing either.
inline void RunAfterThePoolsExitHandler(std::function<void()> work)
{
    g_afterTheTeardown.wantsTheTeardown = false;
    g_afterTheTeardown.work = std::move(work);
}

} // namespace
} // namespace CoreTesting
