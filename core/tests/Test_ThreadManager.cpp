#include <gtest/gtest.h>

#include <atomic>

#include "core/Core_Runtime.h"
#include "core/PAL_ThreadManager.h"
#include "core/testing/Core_Wait.h"

namespace {
using CoreTesting::kHangMs;
using CoreTesting::WaitFor;

// A sleep far longer than the hang limit: one that ended before the limit was cut short, however
// slow the machine.
constexpr unsigned kLongSleepMs = 10 * 60 * 1000;
// A grace at destruction far longer than the hang limit (in 1 ms waits): a destruction that ends
// before the limit waited only for its threads.
constexpr int32_t kLongGrace = 10 * 60 * 1000;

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

void ReturnAfter100Ms(PAL::Thread* thread) {
    PAL::Sleep(100, nullptr);
    static_cast<std::atomic<bool>*>(thread->userData)->store(true);
}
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
        ASSERT_TRUE(WaitFor([&] { return flags.bodyRuns != 0; }));
        manager.StopThread(thread, true);
        ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
    }
    EXPECT_EQ(flags.exits, 1);
}

TEST(ThreadManager, SleepZeroReturnsAtOnceAndStopCutsASleepShort) {
    PAL::ThreadManager manager;
    Flags zero;
    zero.sleepMs = 0;
    manager.CreateThread(&SleepOnce, nullptr, &zero, 0, true);
    Flags longSleep;
    longSleep.sleepMs = kLongSleepMs;
    PAL::Thread* sleeper = manager.CreateThread(&SleepOnce, nullptr, &longSleep, 0, true);
    PAL::Sleep(20, nullptr);  // most likely asleep by now; a stop asked before the sleep ends it too
    manager.StopThread(sleeper, false);
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; })) << "the stop did not cut the sleep short";
    EXPECT_TRUE(zero.sleepResult);
    EXPECT_FALSE(longSleep.sleepResult);
}

TEST(ThreadManager, AnUnstoppedSleepLastsItsTimeAndAStopAskedBeforeEndsItAtOnce) {
    PAL::ThreadManager manager;
    Flags whole;
    whole.sleepMs = 30;
    const double start = Core::GetTime();
    manager.CreateThread(&SleepOnce, nullptr, &whole, 0, true);
    ASSERT_TRUE(WaitFor([&] { return manager.GetThreadCount() == 0; }));
    EXPECT_TRUE(whole.sleepResult);
    EXPECT_GE(whole.returnedAt - start, 30.0);

    // A thread record whose stop was asked before it sleeps: no wait at all, and the stop is seen.
    PAL::Thread record;
    record.RequestStop();
    const double before = Core::GetTime();
    EXPECT_FALSE(PAL::Sleep(kLongSleepMs, &record));
    EXPECT_LT(Core::GetTime() - before, kHangMs);
    EXPECT_EQ(record.state.load(), -1);
}

TEST(ThreadManager, SleepUntilReturnsAtItsTimeAndAtOnceForAPastOne) {
    const double deadline = Core::GetTime() + 15.0;
    PAL::SleepUntil(deadline);
    EXPECT_GE(Core::GetTime(), deadline);
    // A time long past: a sleep that counted from it, or toward it, would outlast the hang limit.
    const double before = Core::GetTime();
    PAL::SleepUntil(before - kLongSleepMs);
    EXPECT_LT(Core::GetTime() - before, kHangMs);
}

TEST(ThreadManager, DestructionWaitsOnlyAsLongAsTheThreadRuns) {
    std::atomic<bool> returned{false};
    const double start = Core::GetTime();
    {
        PAL::ThreadManager manager;
        manager.SetGraceCount(kLongGrace);
        ASSERT_NE(manager.CreateThread(&ReturnAfter100Ms, nullptr, &returned, 0, true), nullptr);
    }
    EXPECT_TRUE(returned.load()) << "the destruction did not wait for the thread";
    EXPECT_GE(Core::GetTime() - start, 100.0);
    EXPECT_LT(Core::GetTime() - start, kHangMs) << "the destruction waited out its grace";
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
    EXPECT_TRUE(WaitFor([] { return handOver.ended.load(); }));
}

// A thread counts as running until its last thread-local destructor has run: the manager's
// destruction waits for a destructor that ends 100 ms after the body has returned.
TEST(ThreadManager, AThreadRunsUntilItsThreadLocalDestructorsHaveRun) {
    std::atomic<bool> destroyed{false};
    {
        PAL::ThreadManager manager;
        manager.SetGraceCount(kLongGrace);
        ASSERT_NE(manager.CreateThread(&ReturnLeavingASlowDestructor, nullptr, &destroyed, 0, true), nullptr);
    }
    EXPECT_TRUE(destroyed.load());
}
