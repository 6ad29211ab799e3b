#pragma once
// PAL::ThreadManager: the engine's only access to threads and locks. It starts detached threads that
// poll a stop flag, makes and keeps every mutex, read-write lock and condition variable it hands out,
// and on destruction stops its threads, waits a bounded time for them and destroys its locks. Threads
// that outlive their manager are handed over to the process-wide manager. A thread counts as running
// (it stays on its manager's list) until its last thread-local destructor has run.

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <list>

namespace PAL {

class ThreadManager;
struct Thread;

using ThreadFunction = void (*)(Thread* thread);
using MutexHandle = pthread_mutex_t*;
using ReadWriteLockHandle = pthread_rwlock_t*;
using ConditionHandle = pthread_cond_t*;

// The five priority levels, computed once from the platform's range for the normal policy (on Linux
// the range is 0..0, so every level is 0).
struct PriorityLevels {
    int lowest, belowNormal, normal, aboveNormal, highest;
};
const PriorityLevels& GetPriorityLevels();

struct Thread {
    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    pthread_t id{};
    ThreadFunction body = nullptr;
    ThreadFunction onExit = nullptr;
    void* userData = nullptr;
    std::atomic<ThreadManager*> owner{nullptr};
    std::atomic<bool> stop{false};
    std::atomic<int32_t> state{0};

    // A sleeping thread waits on this condition, so that a stop request wakes it at once; the
    // mutex orders the request against the sleeper's test of the flag.
    pthread_mutex_t wakeMutex;
    pthread_cond_t wakeCondition;

    // The loop test of a thread body: true while no stop was asked and the thread has an owner;
    // otherwise marks the thread as having seen the stop (state -1).
    static bool IsRunning(Thread* thread);
    // Sets the stop flag and wakes the thread if it sleeps.
    void RequestStop();
};

// With no thread, or 0 ms, a plain sleep (0 yields the time slice) and true. With a thread: one
// timed wait that ends when the time has passed (true) or as soon as the thread is asked to stop
// (false).
bool Sleep(unsigned milliseconds, Thread* thread);
// Sleeps until Core::GetTime reaches time (milliseconds on the same clock), to within the
// scheduler's wake-up rather than to whole milliseconds; returns at once when it has passed.
void SleepUntil(double time);

class ThreadManager {
public:
    ThreadManager();
    ~ThreadManager();
    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

    Thread* CreateThread(ThreadFunction body, ThreadFunction onExit, void* userData, int priority, bool inherit);
    void StopThread(Thread* thread, bool lowestPriority);
    void StopAllThreads(bool lowestPriority);
    std::size_t GetThreadCount();
    // The thread that constructed this manager.
    pthread_t GetCreator() const { return m_creator; }

    MutexHandle CreateMutex(int type);
    ReadWriteLockHandle CreateReadWriteLock();
    ConditionHandle CreateCondition();
    void DestroyMutex(MutexHandle mutex);
    void DestroyReadWriteLock(ReadWriteLockHandle lock);
    void DestroyCondition(ConditionHandle condition);

    bool LockMutex(MutexHandle mutex);
    bool UnlockMutex(MutexHandle mutex);
    bool ReadLock(ReadWriteLockHandle lock);
    bool WriteLock(ReadWriteLockHandle lock);
    bool TryWriteLock(ReadWriteLockHandle lock);
    bool Unlock(ReadWriteLockHandle lock);
    bool Signal(ConditionHandle condition, bool all);
    bool Wait(ConditionHandle condition, MutexHandle mutex);

    // Number of 1 ms waits allowed for running threads at destruction.
    void SetGraceCount(int32_t count) { m_graceCount = count; }

    // Overloads that take untyped handles, for the allocator mutex which the core keeps as void*.
    bool LockMutex(void* mutex) { return LockMutex(static_cast<MutexHandle>(mutex)); }
    bool UnlockMutex(void* mutex) { return UnlockMutex(static_cast<MutexHandle>(mutex)); }
    void DestroyMutex(void* mutex) { DestroyMutex(static_cast<MutexHandle>(mutex)); }

private:
    friend struct ThreadEnd;
    static void* ThreadMain(void* argument);
    // Takes the record off the list of its owner at that moment and frees it.
    static void Retire(Thread* thread);
    bool IsOwnThread(Thread* thread) const;

    std::list<Thread*> m_threads;
    std::list<pthread_mutex_t> m_mutexes;
    std::list<pthread_rwlock_t> m_readWriteLocks;
    std::list<pthread_cond_t> m_conditions;
    MutexHandle m_mutex = nullptr;
    std::atomic<bool> m_shuttingDown{false};
    int32_t m_graceCount = 500;
    pthread_t m_creator;
};

// The allocator's manager (its first mutex becomes the allocator mutex) and the process-wide manager
// that takes over threads outliving their own manager. Both are built during static initialisation.
ThreadManager& GetAllocatorThreadManager();
ThreadManager& GetProcessThreadManager();

}  // namespace PAL
