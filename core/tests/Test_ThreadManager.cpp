#include <gtest/gtest.h>

#include <atomic>

#include "core/Core_Runtime.h"
#include "core/PAL_ThreadManager.h"

namespace {
struct Flags {
    std::atomic<int> bodyRuns{0};
    std::atomic<int> exits{0};
    std::atomic<bool> sleepResult{true};
    std::atomic<double> returnedAt{0.0};
    unsigned sleepMs = 0;
};

void LoopUntilStopped(PAL::Thread* thread) {
    auto* flags = static_cast<Flags*>(thread->userData);
    ++flags->bodyRuns;
    while (PAL::Thread::IsRunning(thread)) PAL::Sleep(1, nullptr);
}

void SleepOnce(PAL::Thread* thread) {
    auto* flags = static_cast<Flags*>(thread->userData);
    flags->sleepResult = PAL::Sleep(flags->sleepMs, thread);
    flags->returnedAt = Core::GetTime();
}

void ReturnAfter100Ms(PAL::Thread*) { PAL::Sleep(100, nullptr); }
// What a thread handed over to the process-wide manager shares with its test, in static storage: the
// thread goes on after the test function has returned when the test fails early.
struct HandOver {
    std::atomic<bool> release{false};
    std::atomic<bool> ended{false};
};
void NeverReturnsUntilReleased(PAL::Thread* thread) {
    auto* handOver = static_cast<HandOver*>(thread->userData);
    while (!handOver->release.load()) PAL::Sleep(1, nullptr);
}
void MarkEnded(PAL::Thread* thread) { static_cast<HandOver*>(thread->userData)->ended = true; }

// A thread-local object whose destructor, run after the thread's body has returned, takes a while.
struct SlowThreadLocal {
    std::atomic<bool>* done = nullptr;
    ~SlowThreadLocal() {
        PAL::Sleep(100, nullptr);
        if (done) done->store(true);
    }
};
thread_local SlowThreadLocal t_slow;
void ReturnLeavingASlowDestructor(PAL::Thread* thread) { t_slow.done = static_cast<std::atomic<bool>*>(thread->userData); }
void CountExit(PAL::Thread* thread) { ++static_cast<Flags*>(thread->userData)->exits; }
}  // namespace

TEST(ThreadManager, NullHandlesAreRefused) {
    PAL::ThreadManager manager;
    EXPECT_FALSE(manager.LockMutex(PAL::MutexHandle(nullptr)));
    EXPECT_FALSE(manager.UnlockMutex(PAL::MutexHandle(nullptr)));
    EXPECT_FALSE(manager.ReadLock(nullptr));
    EXPECT_FALSE(manager.Signal(nullptr, true));
    EXPECT_FALSE(manager.Wait(nullptr, manager.CreateMutex(0)));
    manager.StopThread(nullptr, true);
    manager.DestroyMutex(PAL::MutexHandle(nullptr));
}

TEST(ThreadManager, LocksWork) {
    PAL::ThreadManager manager;
    PAL::MutexHandle mutex = manager.CreateMutex(0);
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(manager.LockMutex(mutex));
    EXPECT_TRUE(manager.UnlockMutex(mutex));
    PAL::ReadWriteLockHandle lock = manager.CreateReadWriteLock();
    EXPECT_TRUE(manager.ReadLock(lock));
    EXPECT_FALSE(manager.TryWriteLock(lock));
    EXPECT_TRUE(manager.Unlock(lock));
    EXPECT_TRUE(manager.TryWriteLock(lock));
    EXPECT_TRUE(manager.Unlock(lock));
    manager.DestroyReadWriteLock(lock);
    manager.DestroyMutex(mutex);
}

TEST(ThreadManager, StoppedThreadRunsItsExitCallback) {
    Flags flags;
    {
        PAL::ThreadManager manager;
        PAL::Thread* thread = manager.CreateThread(&LoopUntilStopped, &CountExit, &flags,
                                                   PAL::GetPriorityLevels().normal, false);
        ASSERT_NE(thread, nullptr);
        while (flags.bodyRuns == 0) PAL::Sleep(1, nullptr);
        manager.StopThread(thread, true);
        while (manager.GetThreadCount() != 0) PAL::Sleep(1, nullptr);
    }
    EXPECT_EQ(flags.exits, 1);
}

TEST(ThreadManager, SleepZeroReturnsAtOnceAndStopCutsASleepShort) {
    PAL::ThreadManager manager;
    Flags zero;
    zero.sleepMs = 0;
    manager.CreateThread(&SleepOnce, nullptr, &zero, 0, true);
    Flags longSleep;
    longSleep.sleepMs = 3000;
    PAL::Thread* sleeper = manager.CreateThread(&SleepOnce, nullptr, &longSleep, 0, true);
    PAL::Sleep(20, nullptr);
    double stoppedAt = Core::GetTime();
    manager.StopThread(sleeper, false);
    while (manager.GetThreadCount() != 0) PAL::Sleep(1, nullptr);
    EXPECT_TRUE(zero.sleepResult);
    EXPECT_FALSE(longSleep.sleepResult);
    EXPECT_LT(longSleep.returnedAt - stoppedAt, 100.0);  // generous: only "not the whole 3 s"
}

TEST(ThreadManager, AnUnstoppedSleepLastsItsTimeAndAStopAskedBeforeEndsItAtOnce) {
    PAL::ThreadManager manager;
    Flags whole;
    whole.sleepMs = 30;
    const double start = Core::GetTime();
    manager.CreateThread(&SleepOnce, nullptr, &whole, 0, true);
    while (manager.GetThreadCount() != 0) PAL::Sleep(1, nullptr);
    EXPECT_TRUE(whole.sleepResult);
    EXPECT_GE(whole.returnedAt - start, 30.0);

    // A thread record whose stop was asked before it sleeps: no wait at all, and the stop is seen.
    PAL::Thread record;
    record.RequestStop();
    const double before = Core::GetTime();
    EXPECT_FALSE(PAL::Sleep(3000, &record));
    EXPECT_LT(Core::GetTime() - before, 1000.0);
    EXPECT_EQ(record.state.load(), -1);
}

TEST(ThreadManager, SleepUntilReturnsAtItsTimeAndAtOnceForAPastOne) {
    const double deadline = Core::GetTime() + 15.0;
    PAL::SleepUntil(deadline);
    EXPECT_GE(Core::GetTime(), deadline);
    const double before = Core::GetTime();
    PAL::SleepUntil(before - 1000.0);
    EXPECT_LT(Core::GetTime() - before, 500.0);
}

TEST(ThreadManager, DestructionWaitsOnlyAsLongAsTheThreadRuns) {
    double start = Core::GetTime();
    {
        PAL::ThreadManager manager;
        ASSERT_NE(manager.CreateThread(&ReturnAfter100Ms, nullptr, nullptr, 0, true), nullptr);
    }
    double waited = Core::GetTime() - start;
    EXPECT_GE(waited, 90.0);
    EXPECT_LT(waited, 450.0);
}

TEST(ThreadManager, ThreadOutlivingItsManagerIsHandedOver) {
    static HandOver handOver;
    double start = Core::GetTime();
    {
        PAL::ThreadManager manager;
        manager.SetGraceCount(50);
        ASSERT_NE(manager.CreateThread(&NeverReturnsUntilReleased, &MarkEnded, &handOver, 0, true), nullptr);
    }
    EXPECT_GE(Core::GetTime() - start, 50.0);
    handOver.release = true;  // it now ends under the process-wide manager, which only frees its record
    // Its exit callback is the last it does with the test's state.
    const double released = Core::GetTime();
    while (!handOver.ended.load() && Core::GetTime() - released < 10000.0) PAL::Sleep(1, nullptr);
    EXPECT_TRUE(handOver.ended.load());
}

// A thread counts as running until its last thread-local destructor has run: the manager's
// destruction waits for a destructor that ends 100 ms after the body has returned.
TEST(ThreadManager, AThreadRunsUntilItsThreadLocalDestructorsHaveRun) {
    std::atomic<bool> destroyed{false};
    {
        PAL::ThreadManager manager;
        ASSERT_NE(manager.CreateThread(&ReturnLeavingASlowDestructor, nullptr, &destroyed, 0, true), nullptr);
    }
    EXPECT_TRUE(destroyed.load());
}
