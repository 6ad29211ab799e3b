/*
 * Wraps POSIX threads and locks behind managers that own what they create. CreateThread lists a
 * record and starts ThreadMain, which runs the body and the exit callback; the record is freed by
 * Retire when the thread's thread-local objects are destroyed. Stopping is cooperative: a request
 * sets a flag and wakes a sleeping thread, and the body has to notice it through IsRunning or
 * Sleep. The manager's own mutex guards its thread list and the lifetime of the listed records, so
 * code that follows a record from outside its thread holds that mutex.
 */
#include "core/PAL_ThreadManager.h"

#include <errno.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "core/Core_Memory.h"
#include "core/Core_Runtime.h"

namespace PAL {

namespace {
void SleepMilliseconds(unsigned milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // 1500 ms becomes 1 s and 500000000 ns. A signal can cut nanosleep short; it then writes the
    // time left into the same variable, so the loop sleeps only the remainder.
    timespec duration{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&duration, &duration) != 0) {
    }
}

template <class T>
T* FindEntry(std::list<T>& list, T* handle) {
    // Compares addresses and never reads through the handle, so a handle that is not in the list
    // simply gives null.
    for (T& entry : list)
        if (&entry == handle) return &entry;
    return nullptr;
}

template <class T>
void EraseEntry(std::list<T>& list, T* handle) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (&*it == handle) {
            list.erase(it);
            return;
        }
    }
}

// Callers hold the manager's mutex and have found the thread on its list, so Retire cannot free
// the record while its id is read.
void SetLowestPriority(Thread* thread) {
    sched_param parameter{};
    parameter.sched_priority = GetPriorityLevels().lowest;
    pthread_setschedparam(thread->id, SCHED_OTHER, &parameter);
}
}  // namespace

const PriorityLevels& GetPriorityLevels() {
    // Computed on the first call and kept. The two middle levels are halfway between normal and
    // each end: a range of 1 to 99 would give 1, 25, 50, 74 and 99.
    static const PriorityLevels levels = [] {
        int minimum = sched_get_priority_min(SCHED_OTHER);
        int maximum = sched_get_priority_max(SCHED_OTHER);
        PriorityLevels l{};
        l.lowest = minimum;
        l.normal = (minimum + maximum) / 2;
        l.belowNormal = minimum + (l.normal - minimum) / 2;
        l.aboveNormal = l.normal + (maximum - l.normal) / 2;
        l.highest = maximum;
        return l;
    }();
    return levels;
}

Thread::Thread() {
    pthread_mutex_init(&wakeMutex, nullptr);
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    // Sleeps measure monotonic time, like Core::GetTime: a change of the wall clock moves no deadline.
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&wakeCondition, &attributes);
    pthread_condattr_destroy(&attributes);
}

Thread::~Thread() {
    pthread_cond_destroy(&wakeCondition);
    pthread_mutex_destroy(&wakeMutex);
}

bool Thread::IsRunning(Thread* thread) {
    if (!thread) return false;
    // Both conditions are needed, as a record without an owner also counts as stopped. A null
    // thread returns earlier, with no state to mark.
    if (!thread->stop.load() && thread->owner.load() != nullptr) return true;
    thread->state.store(-1);
    return false;
}

void Thread::RequestStop() {
    // The flag is set before the mutex is taken: a sleeper either reads it in its test or is
    // already waiting when the broadcast comes.
    stop.store(true);
    pthread_mutex_lock(&wakeMutex);
    pthread_cond_broadcast(&wakeCondition);
    pthread_mutex_unlock(&wakeMutex);
}

bool Sleep(unsigned milliseconds, Thread* thread) {
    if (!thread || milliseconds == 0) {
        SleepMilliseconds(milliseconds);
        return true;
    }
    // The deadline is absolute, so a wake-up without a stop request goes back to waiting without
    // lengthening the sleep.
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<time_t>(milliseconds / 1000);
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    // Carries into the seconds, because a timespec needs nanoseconds below one billion: 800000000
    // plus 500 ms gives 1300000000, stored as 300000000 and one more second.
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    // The flag is tested under the wake mutex, which a stop request takes to signal: a request made
    // after the test finds the thread waiting and wakes it.
    pthread_mutex_lock(&thread->wakeMutex);
    bool stopped = thread->stop.load();
    while (!stopped) {
        if (pthread_cond_timedwait(&thread->wakeCondition, &thread->wakeMutex, &deadline) == ETIMEDOUT) break;
        stopped = thread->stop.load();
    }
    pthread_mutex_unlock(&thread->wakeMutex);
    if (stopped) thread->state.store(-1);
    return !stopped;
}

void SleepUntil(double time) {
    // Written as a negated comparison so that a NaN time also returns at once.
    if (!(time > Core::GetTime())) return;
    const double seconds = std::floor(time / 1000.0);
    // Splits milliseconds into whole seconds and nanoseconds: 2500.25 gives 2 s and 500250000 ns.
    timespec deadline{static_cast<time_t>(seconds), static_cast<long>((time - seconds * 1000.0) * 1.0e6)};
    // Guards against rounding up to a full second, which clock_nanosleep would reject instead of
    // sleeping.
    if (deadline.tv_nsec >= 1000000000L) deadline.tv_nsec = 999999999L;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

ThreadManager::ThreadManager() : m_creator(pthread_self()) {
    GetPriorityLevels();
    // This mutex becomes the first entry of m_mutexes and is destroyed with the others. If it
    // cannot be made, m_mutex stays null, LockMutex fails and CreateThread returns null.
    m_mutex = CreateMutex(0);
}

ThreadManager::~ThreadManager() {
    // Must be set before the call below: StopAllThreads waits for the threads and hands over the
    // remaining ones only when it sees this flag.
    m_shuttingDown.store(true);
    StopAllThreads(false);
    for (pthread_mutex_t& mutex : m_mutexes) {
        if (pthread_mutex_trylock(&mutex) == 0) pthread_mutex_unlock(&mutex);
        pthread_mutex_destroy(&mutex);
    }
    for (pthread_rwlock_t& lock : m_readWriteLocks) {
        if (pthread_rwlock_trywrlock(&lock) == 0) pthread_rwlock_unlock(&lock);
        pthread_rwlock_destroy(&lock);
    }
    for (pthread_cond_t& condition : m_conditions) {
        pthread_cond_broadcast(&condition);
        pthread_cond_destroy(&condition);
    }
}

// Returns null on any failure. Threads are detached, so nobody joins them, and the record is
// deleted when the thread ends; the returned pointer may therefore already be stale if the body is
// short. The priority counts only when inherit is false.
Thread* ThreadManager::CreateThread(ThreadFunction body, ThreadFunction onExit, void* userData, int priority,
                                    bool inherit) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return nullptr;
    sched_param parameter{};
    parameter.sched_priority = priority;
    bool configured = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0 &&
                      pthread_attr_setinheritsched(&attributes, inherit ? PTHREAD_INHERIT_SCHED
                                                                        : PTHREAD_EXPLICIT_SCHED) == 0;
    if (configured && !inherit)
        configured = pthread_attr_setschedpolicy(&attributes, SCHED_OTHER) == 0 &&
                     pthread_attr_setschedparam(&attributes, &parameter) == 0;
    if (!configured) {
        pthread_attr_destroy(&attributes);
        return nullptr;
    }
    Thread* thread = new (__FILE__, __LINE__) Thread;
    thread->body = body;
    thread->onExit = onExit;
    thread->userData = userData;
    // Set before the thread starts, because IsRunning reports a thread without an owner as
    // stopped.
    thread->owner.store(this);
    if (!LockMutex(m_mutex)) {
        pthread_attr_destroy(&attributes);
        delete thread;
        return nullptr;
    }
    // Listed before the start and under the mutex, which Retire also needs: even a thread that
    // ends at once cannot free its record until pthread_create has returned. It also keeps the new
    // entry last, so pop_back removes the right one on failure.
    m_threads.push_back(thread);
    if (pthread_create(&thread->id, &attributes, &ThreadManager::ThreadMain, thread) != 0) {
        m_threads.pop_back();
        delete thread;
        thread = nullptr;
    }
    pthread_attr_destroy(&attributes);
    UnlockMutex(m_mutex);
    return thread;
}

// Ends a thread's membership of its manager's list. Made first on the thread, it is destroyed last
// of its thread-local objects (after those a destructor makes, too), so that a manager's wait sees the
// thread running until nothing of its own is left to run: the small-object pool gets a thread's own
// list of elements back in those destructors.
struct ThreadEnd {
    Thread* thread = nullptr;
    ~ThreadEnd() {
        if (thread) ThreadManager::Retire(thread);
    }
};

namespace {
thread_local ThreadEnd t_threadEnd;
}  // namespace

void* ThreadManager::ThreadMain(void* argument) {
    Thread* thread = static_cast<Thread*>(argument);
    // Has to come before the body. Thread-local destructors run in reverse order of construction,
    // so objects the body creates later are destroyed before Retire runs.
    t_threadEnd.thread = thread;
    // The thread may run before pthread_create has stored the id for its creator, so it stores its
    // own.
    thread->id = pthread_self();
    if (thread->body) thread->body(thread);
    if (thread->onExit) thread->onExit(thread);
    return nullptr;
}

void ThreadManager::Retire(Thread* thread) {
    // The owner may change while we wait for its mutex (a manager handing its threads over).
    for (;;) {
        ThreadManager* owner = thread->owner.load();
        if (!owner) break;
        owner->LockMutex(owner->m_mutex);
        // Tested again under the lock: if manager A handed the thread to B while this thread
        // waited for A's mutex, the loop lets go of A and retries with B.
        if (thread->owner.load() != owner) {
            owner->UnlockMutex(owner->m_mutex);
            continue;
        }
        // Unlisting and freeing happen in one locked stretch, so a holder of the mutex never finds
        // a freed record on the list.
        owner->m_threads.remove(thread);
        delete thread;
        owner->UnlockMutex(owner->m_mutex);
        return;
    }
    delete thread;
}

bool ThreadManager::IsOwnThread(Thread* thread) const {
    // The caller must hold m_mutex. Only the pointer value is compared, so a handle to an ended
    // thread is not followed.
    return std::find(m_threads.begin(), m_threads.end(), thread) != m_threads.end();
}

void ThreadManager::StopThread(Thread* thread, bool lowestPriority) {
    if (!thread || !LockMutex(m_mutex)) return;
    // The membership test and the request share one lock; between them the thread could otherwise
    // retire and its record be freed.
    if (IsOwnThread(thread)) {
        thread->RequestStop();
        if (lowestPriority) SetLowestPriority(thread);
    }
    UnlockMutex(m_mutex);
}

void ThreadManager::StopAllThreads(bool lowestPriority) {
    if (!LockMutex(m_mutex)) return;
    for (Thread* thread : m_threads) {
        thread->RequestStop();
        if (lowestPriority) SetLowestPriority(thread);
    }
    UnlockMutex(m_mutex);
    // Outside destruction this is only a request, and it returns without waiting for the threads
    // to end.
    if (!m_shuttingDown.load()) return;
    // The mutex is free during this wait, because ending threads need it to leave the list. With
    // the default count of 500 it lasts about half a second at most, plus scheduling delay.
    for (int32_t i = 0; i < m_graceCount && GetThreadCount() != 0; ++i) SleepMilliseconds(1);
    ThreadManager& heir = GetProcessThreadManager();
    // The process-wide manager has no other manager to hand its threads to, so they keep it as
    // owner.
    if (&heir == this) return;
    LockMutex(m_mutex);
    // The owner changes under the mutex, which is what lets the second test in Retire notice it.
    for (Thread* thread : m_threads) thread->owner.store(&heir);
    m_threads.clear();
    UnlockMutex(m_mutex);
}

std::size_t ThreadManager::GetThreadCount() {
    if (!LockMutex(m_mutex)) return 0;
    std::size_t count = m_threads.size();
    UnlockMutex(m_mutex);
    return count;
}

MutexHandle ThreadManager::CreateMutex(int type) {
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0) return nullptr;
    if (pthread_mutexattr_settype(&attributes, type) != 0) {
        pthread_mutexattr_destroy(&attributes);
        return nullptr;
    }
    // The mutex is initialised inside its list node, since a pthread mutex must not be copied or
    // moved. List nodes keep their address, so the handle stays valid while other entries come and
    // go. A failed initialisation removes the node, so the destructor meets only initialised
    // mutexes.
    m_mutexes.emplace_back();
    pthread_mutex_t* mutex = &m_mutexes.back();
    bool made = pthread_mutex_init(mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    if (!made) {
        m_mutexes.pop_back();
        return nullptr;
    }
    return mutex;
}

ReadWriteLockHandle ThreadManager::CreateReadWriteLock() {
    m_readWriteLocks.emplace_back();
    pthread_rwlock_t* lock = &m_readWriteLocks.back();
    if (pthread_rwlock_init(lock, nullptr) != 0) {
        m_readWriteLocks.pop_back();
        return nullptr;
    }
    return lock;
}

ConditionHandle ThreadManager::CreateCondition() {
    m_conditions.emplace_back();
    pthread_cond_t* condition = &m_conditions.back();
    if (pthread_cond_init(condition, nullptr) != 0) {
        m_conditions.pop_back();
        return nullptr;
    }
    return condition;
}

void ThreadManager::DestroyMutex(MutexHandle mutex) {
    // A null handle, or one this manager does not hold, is ignored, which also covers a second
    // destroy of the same handle.
    if (!mutex || !FindEntry(m_mutexes, mutex)) return;
    if (pthread_mutex_trylock(mutex) == 0) pthread_mutex_unlock(mutex);
    pthread_mutex_destroy(mutex);
    EraseEntry(m_mutexes, mutex);
}

void ThreadManager::DestroyReadWriteLock(ReadWriteLockHandle lock) {
    if (!lock || !FindEntry(m_readWriteLocks, lock)) return;
    if (pthread_rwlock_trywrlock(lock) == 0) pthread_rwlock_unlock(lock);
    pthread_rwlock_destroy(lock);
    EraseEntry(m_readWriteLocks, lock);
}

void ThreadManager::DestroyCondition(ConditionHandle condition) {
    if (!condition || !FindEntry(m_conditions, condition)) return;
    // Wakes the waiting threads before the condition is destroyed.
    pthread_cond_broadcast(condition);
    pthread_cond_destroy(condition);
    EraseEntry(m_conditions, condition);
}

// These wrappers return false for a null handle as well as for a failed call, so a caller must
// check the result before relying on the lock.
bool ThreadManager::LockMutex(MutexHandle mutex) { return mutex && pthread_mutex_lock(mutex) == 0; }
bool ThreadManager::UnlockMutex(MutexHandle mutex) { return mutex && pthread_mutex_unlock(mutex) == 0; }
bool ThreadManager::ReadLock(ReadWriteLockHandle lock) { return lock && pthread_rwlock_rdlock(lock) == 0; }
bool ThreadManager::WriteLock(ReadWriteLockHandle lock) { return lock && pthread_rwlock_wrlock(lock) == 0; }
bool ThreadManager::TryWriteLock(ReadWriteLockHandle lock) { return lock && pthread_rwlock_trywrlock(lock) == 0; }
bool ThreadManager::Unlock(ReadWriteLockHandle lock) { return lock && pthread_rwlock_unlock(lock) == 0; }

bool ThreadManager::Signal(ConditionHandle condition, bool all) {
    if (!condition) return false;
    return (all ? pthread_cond_broadcast(condition) : pthread_cond_signal(condition)) == 0;
}

bool ThreadManager::Wait(ConditionHandle condition, MutexHandle mutex) {
    // The caller must hold the mutex and holds it again on return. POSIX allows wake-ups without a
    // signal, so callers should test their condition in a loop.
    return condition && mutex && pthread_cond_wait(condition, mutex) == 0;
}

ThreadManager& GetAllocatorThreadManager() {
    static ThreadManager manager;
    return manager;
}

ThreadManager& GetProcessThreadManager() {
    // Built on the first call and separate from the allocator's manager; StopAllThreads compares
    // against this instance.
    static ThreadManager manager;
    return manager;
}

}  // namespace PAL
