#include "render/Renderer_WorkerPool.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>

#include "core/PAL_ThreadManager.h"

namespace Renderer {

namespace {

// More threads than this only add start-up and memory traffic to the sizes a texture has.
constexpr int32_t kMostWorkers = 7;

int32_t WorkerCountForThisMachine() {
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<int32_t>(std::clamp<long>(processors - 1, 0, kMostWorkers));
}

// Set on the pool's own threads: a loop asked for by a job runs on that job's thread alone, since
// every other worker is as likely to be busy with a job of its own.
thread_local bool t_isWorker = false;

} // namespace

struct WorkerPool::State {
    struct PostedTask;
    struct Entry {
        std::function<void()> job;
        std::shared_ptr<PostedTask> task;
    };

    // Everything below the manager is guarded by mutex.
    PAL::ThreadManager threads;
    PAL::MutexHandle mutex = nullptr;
    PAL::ConditionHandle work = nullptr;     // a job was queued, or the pool stops
    PAL::ConditionHandle finished = nullptr; // a task or a loop's last slice finished
    std::deque<Entry> queue;
    bool stopping = false;
    int32_t workerCount = 0;

    void Lock() { threads.LockMutex(mutex); }
    void Unlock() { threads.UnlockMutex(mutex); }
    void Enqueue(Entry entry);
    void Finish(PostedTask& task);
    static void WorkerMain(PAL::Thread* thread);
};

struct WorkerPool::State::PostedTask : WorkerPool::Task {
    explicit PostedTask(State& owner) : state(owner) {}
    bool IsDone() const override {
        state.Lock();
        const bool result = done;
        state.Unlock();
        return result;
    }
    void Wait() override {
        state.Lock();
        while (!done) state.threads.Wait(state.finished, state.mutex);
        state.Unlock();
    }

    State& state;
    bool done = false; // guarded by the pool's mutex
};

void WorkerPool::State::Enqueue(Entry entry) {
    Lock();
    queue.push_back(std::move(entry));
    threads.Signal(work, false);
    Unlock();
}

void WorkerPool::State::Finish(PostedTask& task) {
    Lock();
    task.done = true;
    threads.Signal(finished, true);
    Unlock();
}

void WorkerPool::State::WorkerMain(PAL::Thread* thread) {
    State& state = *static_cast<State*>(thread->userData);
    t_isWorker = true;
    for (;;) {
        state.Lock();
        while (state.queue.empty() && !state.stopping) state.threads.Wait(state.work, state.mutex);
        if (state.queue.empty()) {
            state.Unlock();
            return;
        }
        Entry entry = std::move(state.queue.front());
        state.queue.pop_front();
        state.Unlock();
        entry.job();
        if (entry.task) state.Finish(*entry.task);
    }
}

WorkerPool& WorkerPool::Get() {
    static WorkerPool pool;
    return pool;
}

WorkerPool::WorkerPool() : m_state(std::make_unique<State>()) {
    State& state = *m_state;
    state.mutex = state.threads.CreateMutex(0);
    state.work = state.threads.CreateCondition();
    state.finished = state.threads.CreateCondition();
    if (!state.mutex || !state.work || !state.finished) return;
    const int32_t wanted = WorkerCountForThisMachine();
    for (int32_t i = 0; i < wanted; ++i) {
        if (!state.threads.CreateThread(&State::WorkerMain, nullptr, &state, 0, true)) break;
        ++state.workerCount;
    }
}

WorkerPool::~WorkerPool() {
    State& state = *m_state;
    std::deque<State::Entry> dropped;
    state.Lock();
    state.stopping = true;
    dropped.swap(state.queue);
    for (State::Entry& entry : dropped) {
        if (entry.task) entry.task->done = true;
    }
    state.threads.Signal(state.work, true);
    state.threads.Signal(state.finished, true);
    state.Unlock();
    // The manager's destruction stops the workers and waits for them.
}

int32_t WorkerPool::GetWorkerCount() const { return m_state->workerCount; }

std::shared_ptr<WorkerPool::Task> WorkerPool::Post(std::function<void()> job) {
    State& state = *m_state;
    auto task = std::make_shared<State::PostedTask>(state);
    if (state.workerCount == 0) {
        job();
        task->done = true;
        return task;
    }
    state.Enqueue(State::Entry{std::move(job), task});
    return task;
}

void WorkerPool::ParallelFor(int32_t count, int32_t grain,
                             const std::function<void(int32_t begin, int32_t end)>& body) {
    if (count <= 0) return;
    State& state = *m_state;
    const int32_t participants = state.workerCount + 1;
    // A few slices per thread even out slices that cost more than others.
    const int32_t slice = std::max({1, grain, (count + participants * 4 - 1) / (participants * 4)});
    const int32_t slices = (count + slice - 1) / slice;
    if (slices == 1 || state.workerCount == 0 || t_isWorker) {
        body(0, count);
        return;
    }

    struct Loop {
        std::atomic<int32_t> next{0};
        std::atomic<int32_t> remaining{0};
        int32_t count = 0, slice = 0;
        const std::function<void(int32_t, int32_t)>* body = nullptr;
        std::exception_ptr error; // guarded by the pool's mutex
    };
    auto loop = std::make_shared<Loop>();
    loop->count = count;
    loop->slice = slice;
    loop->remaining = slices;
    loop->body = &body;
    // Takes slices until none is left; the thread that finishes the last one wakes the caller. A
    // helper that starts after the loop is over finds no slice and never touches body.
    auto run = [&state](Loop& l) {
        for (int32_t begin = l.next.fetch_add(l.slice); begin < l.count; begin = l.next.fetch_add(l.slice)) {
            try {
                (*l.body)(begin, std::min(begin + l.slice, l.count));
            } catch (...) {
                state.Lock();
                if (!l.error) l.error = std::current_exception();
                state.Unlock();
            }
            if (l.remaining.fetch_sub(1) == 1) {
                state.Lock();
                state.threads.Signal(state.finished, true);
                state.Unlock();
            }
        }
    };
    const int32_t helpers = std::min(state.workerCount, slices - 1);
    for (int32_t i = 0; i < helpers; ++i) state.Enqueue(State::Entry{[loop, run] { run(*loop); }, nullptr});
    run(*loop);
    state.Lock();
    while (loop->remaining.load() > 0) state.threads.Wait(state.finished, state.mutex);
    std::exception_ptr error = loop->error;
    state.Unlock();
    if (error) std::rethrow_exception(error);
}

} // namespace Renderer
