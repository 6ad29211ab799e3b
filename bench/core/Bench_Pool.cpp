// Small-object pool against the C heap and the global operators: one allocation and its release per
// iteration, for three sizes, from one thread and from four at once.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/Core_Memory.h"

namespace {

constexpr int kBatch = 64;  // a few live blocks at once, as a frame's temporaries are

void BM_Pool(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    Core::MemoryPool& pool = Core::MemoryPool::GetInstance();
    void* blocks[kBatch];
    for (auto _ : state) {
        for (void*& b : blocks) b = pool.Allocate(size);
        benchmark::DoNotOptimize(blocks);
        for (void* b : blocks) pool.Free(b, size);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_Malloc(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (void*& b : blocks) b = std::malloc(size);
        benchmark::DoNotOptimize(blocks);
        for (void* b : blocks) std::free(b);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_NewDelete(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    char* blocks[kBatch];
    for (auto _ : state) {
        for (char*& b : blocks) b = new char[size];
        benchmark::DoNotOptimize(blocks);
        for (char* b : blocks) delete[] b;
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

}  // namespace

BENCHMARK(BM_Pool)->Arg(16)->Arg(64)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_Malloc)->Arg(16)->Arg(64)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_NewDelete)->Arg(16)->Arg(64)->Arg(512)->Threads(1)->Threads(4)->UseRealTime();

BENCHMARK_MAIN();
