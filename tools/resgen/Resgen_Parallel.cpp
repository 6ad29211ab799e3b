#include "tools/resgen/Resgen_Parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Resgen
{

bool ParallelFor(size_t count, const std::function<bool(size_t)>& job)
{
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto work = [&]() {
        for (size_t i = next++; i < count; i = next++)
            if (!job(i))
                ok = false;
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min(cores, count) > 0 ? std::min(cores, count) - 1 : 0;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    return ok;
}

} // namespace Resgen
