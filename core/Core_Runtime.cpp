/*
 * Ties the allocator mutex to a locked count of starts, and measures time in milliseconds for
 * stopwatches. The first start creates and installs the mutex, and the last stop removes it.
 * Timers read whichever Clock they hold, by default the one built on GetTime.
 */
#include "core/Core_Runtime.h"

#include <time.h>

#include <mutex>

#include "core/Core_Memory.h"
#include "core/PAL_ThreadManager.h"

namespace Core {

namespace {
std::mutex g_runtimeLock;
int g_startCount = 0;
}  // namespace

void Runtime::Initialize() {
    std::lock_guard<std::mutex> guard(g_runtimeLock);
    // The count rises even when this returns early, so each Initialize needs its own Shutdown.
    if (g_startCount++ > 0) return;
    // The allocator's thread manager makes the allocator mutex; until now allocation ran unlocked.
    SetAllocatorMutex(PAL::GetAllocatorThreadManager().CreateMutex(0));
}

void Runtime::Shutdown() {
    std::lock_guard<std::mutex> guard(g_runtimeLock);
    // A stop without a start leaves the count at 0; from 2, the first stop leaves 1 and returns.
    if (g_startCount == 0 || --g_startCount > 0) return;
    PAL::ThreadManager& manager = PAL::GetAllocatorThreadManager();
    void* mutex = GetAllocatorMutex();
    // Take the mutex so no allocation is inside it, detach it, then destroy it.
    manager.LockMutex(mutex);
    SetAllocatorMutex(nullptr);
    manager.UnlockMutex(mutex);
    manager.DestroyMutex(mutex);
}

bool Runtime::IsInitialized() {
    std::lock_guard<std::mutex> guard(g_runtimeLock);
    return g_startCount > 0;
}

double GetTime() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 2 s and 500000000 ns give 2000.0 + 500.0 = 2500.0.
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

namespace {
class Steady final : public Clock {
public:
    double Now() const override { return GetTime(); }
};
}  // namespace

const Clock& SteadyClock() {
    static const Steady clock;
    return clock;
}

void Timer::Start() {
    if (m_running) return;
    m_start = m_clock->Now();
    m_running = true;
}

void Timer::Reset() {
    m_running = false;
    m_start = 0.0;
}

double Timer::GetElapsed() const { return m_running ? m_clock->Now() - m_start : 0.0; }

}  // namespace Core
