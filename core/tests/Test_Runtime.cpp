#include <gtest/gtest.h>

#include "core/Core_Memory.h"
#include "core/Core_Random.h"
#include "core/Core_Runtime.h"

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
    Core::Timer timer;
    EXPECT_EQ(timer.GetElapsed(), 0.0);
    timer.Start();
    double start = Core::GetTime();
    while (Core::GetTime() - start < 2.0) {
    }
    double elapsed = timer.GetElapsed();
    EXPECT_GE(elapsed, 2.0);
    timer.Start();  // running: the start time stays
    EXPECT_GE(timer.GetElapsed(), elapsed);
    timer.Reset();
    EXPECT_EQ(timer.GetElapsed(), 0.0);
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
