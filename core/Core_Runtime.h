#pragma once
// The core runtime's start and stop (the allocator mutex and the clock), the engine clock in
// milliseconds and the stopwatch of the frame loop.

namespace Core {

class Runtime {
public:
    // Counted: only the first Initialize and the last Shutdown act.
    static void Initialize();
    static void Shutdown();
    static bool IsInitialized();
};

// Milliseconds since an arbitrary origin, from the monotonic clock.
double GetTime();

// Where logic that decides by elapsed time (pauses, expiries, back-offs, waits) reads its
// milliseconds. The program hands it SteadyClock(); a test hands it a clock that moves only when the
// test moves it (core/testing/Core_ManualClock.h), so that each limit can be met exactly.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// The monotonic clock of GetTime; one for the process, never destroyed.
const Clock& SteadyClock();

// A stopwatch on a clock (the steady one unless given another, which must outlive it).
class Timer {
public:
    explicit Timer(const Clock& clock = SteadyClock()) : m_clock(&clock) {}
    // Does nothing while running; otherwise records the time and runs.
    void Start();
    // Stops and clears.
    void Reset();
    // While running, the milliseconds since Start; otherwise 0.
    double GetElapsed() const;
    bool IsRunning() const { return m_running; }
    const Clock& GetClock() const { return *m_clock; }

private:
    const Clock* m_clock;
    double m_start = 0.0;
    bool m_running = false;
};

}  // namespace Core
