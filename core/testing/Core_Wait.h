#pragma once
// Waiting in a test for what another thread brings about (a thread of the manager, the mixer, the
// stream thread): the test polls for the event itself, and the limit only tells a hang from a busy
// machine, on which what plays in real time may take many times as long. No test waits a fixed time.

#include <chrono>
#include <functional>
#include <thread>

namespace CoreTesting
{

// How long a test waits for an event before it takes the code under test as hung.
inline constexpr std::chrono::milliseconds kHang{60000};
inline constexpr double kHangMs = static_cast<double>(kHang.count());

// Polls until the condition holds or the hang limit is up; false when it never held.
inline bool WaitFor(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + kHang;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

} // namespace CoreTesting
