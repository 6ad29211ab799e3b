#pragma once
// A clock for tests of logic that decides by elapsed time: it stands still until the test moves it,
// so a test meets each limit exactly and a slow or busy machine changes nothing. Safe to read from
// the threads the tested code runs while the test moves it.

#include <atomic>

#include "core/Core_Runtime.h"

namespace CoreTesting {

class ManualClock final : public Core::Clock {
public:
    // Starts away from 0, so that a "never" kept as 0 ms is not mistaken for now.
    explicit ManualClock(double startMs = 1.0e6) : m_now(startMs) {}

    double Now() const override { return m_now.load(); }
    void Advance(double ms) { m_now.fetch_add(ms); }
    void Set(double ms) { m_now.store(ms); }

private:
    std::atomic<double> m_now;
};

}  // namespace CoreTesting
