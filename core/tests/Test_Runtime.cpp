#include <gtest/gtest.h>

#include "core/Core_Memory.h"
#include "core/Core_Random.h"
#include "core/Core_Runtime.h"
#include "core/testing/Core_ManualClock.h"

TEST(Runtime, CountedStartAndStopOwnTheAllocatorMutex) {
    EXPECT_EQ(Core::GetAllocatorMutex(), nullptr);
    Core::Runtime::Initialize();
    void* mutex = Core::GetAllocatorMutex();
    EXPECT_NE(mutex, nullptr);
    Core::Runtime::Initialize();
    EXPECT_EQ(Core::GetAllocatorMutex(), mutex);
    Core::Runtime::Shutdown();
    EXPECT_EQ(Core::GetAllocatorMutex(), mutex);
    int* allocated = new int(5);  // the global operators run under the mutex
    delete allocated;
    Core::Runtime::Shutdown();
    EXPECT_EQ(Core::GetAllocatorMutex(), nullptr);
    Core::Runtime::Shutdown();  // an extra stop does nothing
    EXPECT_FALSE(Core::Runtime::IsInitialized());
}

TEST(Timer, ReadsZeroUntilStartedAndAfterReset) {
    CoreTesting::ManualClock clock;
    Core::Timer timer(clock);
    clock.Advance(5.0);
    EXPECT_EQ(timer.GetElapsed(), 0.0);
    timer.Start();
    EXPECT_EQ(timer.GetElapsed(), 0.0);
    clock.Advance(2.5);
    EXPECT_EQ(timer.GetElapsed(), 2.5);
    timer.Start();  // running: the start time stays
    clock.Advance(1.0);
    EXPECT_EQ(timer.GetElapsed(), 3.5);
    timer.Reset();
    EXPECT_EQ(timer.GetElapsed(), 0.0);
    clock.Advance(1.0);
    EXPECT_EQ(timer.GetElapsed(), 0.0);
    timer.Start();  // a new start after the reset counts from now
    clock.Advance(0.25);
    EXPECT_EQ(timer.GetElapsed(), 0.25);
}

// The steady clock is GetTime's: a reading lies between the two around it, and a default timer
// counts on it.
TEST(Timer, RunsOnTheSteadyClockUnlessGivenAnother) {
    const double before = Core::GetTime();
    const double steady = Core::SteadyClock().Now();
    Core::Timer timer;
    timer.Start();
    while (Core::GetTime() - before < 2.0) {
    }
    const double elapsed = timer.GetElapsed();
    const double after = Core::GetTime();
    EXPECT_LE(before, steady);
    EXPECT_GT(elapsed, 0.0);
    EXPECT_LE(elapsed, after - steady);
}

TEST(Random, FifteenBitsAndRepeatable) {
    uint32_t saved = Core::GetRand15State();
    Core::SeedRand15(1);
    // The fixed sequence of a generator seeded with 1.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(Core::Rand15(), value);
    for (int i = 0; i < 10000; ++i) {
        int r = Core::Rand15();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, Core::kRandMax);
    }
    Core::SetRand15State(saved);
}
