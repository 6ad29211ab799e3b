#pragma once
// Renderer::WorkerPool: the threads that share image preparation with the thread that asks for it.
// ParallelFor splits a loop of independent items among them and the caller and returns when every
// item is done; Post runs a job on a worker later and hands back a task to wait on (images decoded
// ahead of their use). The workers come from the engine's thread manager, start on first use and
// stop at process exit.

#include <cstdint>
#include <functional>
#include <memory>

namespace Renderer {

// The pixels of work a slice of an image job is given at least, so that small images stay on the
// calling thread.
inline constexpr int32_t kPixelsPerSlice = 1 << 16;

class WorkerPool {
public:
    // One job given to Post: whether it has run, and a wait for it.
    class Task {
    public:
        virtual ~Task() = default;
        virtual bool IsDone() const = 0;
        virtual void Wait() = 0;
    };

    static WorkerPool& Get();
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Threads besides the caller's (0 on a single processor, where everything runs on the caller).
    int32_t GetWorkerCount() const;

    // Runs body(begin, end) over [0, count) in slices of at least grain items, on the workers and
    // the calling thread, and returns when all have run (on a worker, all on that worker). An
    // exception of a slice reaches the caller once every slice is over.
    void ParallelFor(int32_t count, int32_t grain, const std::function<void(int32_t begin, int32_t end)>& body);

    // Runs job on a worker (at once on the calling thread when there is none). Jobs must not throw.
    std::shared_ptr<Task> Post(std::function<void()> job);

private:
    WorkerPool();
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Renderer
