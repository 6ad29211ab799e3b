#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/Core_Memory.h"
#include "core/Core_Object.h"
#include "core/Core_Runtime.h"

using Core::MemoryPool;

TEST(MemoryPool, TinyRequestsUseTheirOwnPointerSizedClass) {
    MemoryPool& pool = MemoryPool::GetInstance();
    for (std::size_t size : {0u, 1u, 2u, 3u}) {
        void* p = pool.Allocate(size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(pool.GetElementSize(size), sizeof(void*)) << size;
        pool.Free(p, size);
    }
}

TEST(MemoryPool, BoundaryBetweenPoolAndHeap) {
    MemoryPool& pool = MemoryPool::GetInstance();
    void* pooled = pool.Allocate(4095);
    EXPECT_EQ(pool.GetElementSize(4095), 4095u);
    EXPECT_GE(pool.GetBlockCount(4095), 1u);
    void* heap = pool.Allocate(4096);
    EXPECT_EQ(pool.GetElementSize(4096), 0u);
    EXPECT_EQ(pool.GetBlockCount(4096), 0u);
    pool.Free(heap, 4096);
    pool.Free(pooled, 4095);
}

TEST(MemoryPool, ABlockHoldsAtMostItsCountAndItsBytes) {
    const struct {
        std::size_t elementSize, perBlock;
    } cases[] = {{8, 256}, {64, 256}, {65, 252}, {777, 21}, {4095, 4}, {20000, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(MemoryPool::ElementsPerBlock(c.elementSize), c.perBlock) << c.elementSize;
        EXPECT_LE(MemoryPool::ElementsPerBlock(c.elementSize) * c.elementSize,
                  std::max(MemoryPool::kMostBlockBytes, c.elementSize))
            << c.elementSize;
    }
}

TEST(MemoryPool, TheElementAfterAFullBlockOpensASecondBlock) {
    MemoryPool& pool = MemoryPool::GetInstance();
    const std::size_t size = 777;  // a size no other test uses
    std::vector<void*> elements;
    for (std::size_t i = 0; i < MemoryPool::ElementsPerBlock(size); ++i) elements.push_back(pool.Allocate(size));
    EXPECT_EQ(pool.GetBlockCount(size), 1u);
    // Elements of one block are handed out in address order.
    for (std::size_t i = 1; i < elements.size(); ++i)
        EXPECT_EQ(static_cast<char*>(elements[i]) - static_cast<char*>(elements[i - 1]), static_cast<std::ptrdiff_t>(size));
    elements.push_back(pool.Allocate(size));
    EXPECT_EQ(pool.GetBlockCount(size), 2u);
    for (void* p : elements) pool.Free(p, size);
}

// Only a block with every element back on the shared lists goes: one with an element lent out, or
// kept on another thread's own list, stays, and what stays is handed out as before.
TEST(MemoryPool, IdleBlocksAreGivenBack) {
    MemoryPool& pool = MemoryPool::GetInstance();
    constexpr std::size_t kSize = 1111;  // a size no other test uses
    const std::size_t perBlock = MemoryPool::ElementsPerBlock(kSize);
    std::vector<void*> elements;
    for (std::size_t i = 0; i < 4 * perBlock; ++i) elements.push_back(pool.Allocate(kSize));
    ASSERT_EQ(pool.GetBlockCount(kSize), 4u);
    void* lent = elements[perBlock + 5];  // in the second block
    // The third block's last element is freed on a thread that keeps it on its own list.
    void* keptByThread = elements[3 * perBlock - 1];
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t condition = PTHREAD_COND_INITIALIZER;
    bool freed = false, done = false;
    std::thread other([&] {
        pool.Free(keptByThread, kSize);
        pthread_mutex_lock(&mutex);
        freed = true;
        pthread_cond_broadcast(&condition);
        while (!done) pthread_cond_wait(&condition, &mutex);
        pthread_mutex_unlock(&mutex);
    });
    pthread_mutex_lock(&mutex);
    while (!freed) pthread_cond_wait(&condition, &mutex);
    pthread_mutex_unlock(&mutex);
    for (void* p : elements)
        if (p != lent && p != keptByThread) pool.Free(p, kSize);
    MemoryPool::FlushThreadCache();

    EXPECT_GE(pool.ReleaseIdleBlocks(), 2 * perBlock * kSize);
    EXPECT_EQ(pool.GetBlockCount(kSize), 2u) << "the blocks of the lent element and of the kept one stay";
    EXPECT_EQ(pool.ReleaseIdleBlocks(), 0u) << "nothing idle is left";

    // The free elements that stayed are handed out again, before any new block.
    std::vector<void*> again;
    for (std::size_t i = 0; i < 2 * perBlock - 2; ++i) again.push_back(pool.Allocate(kSize));
    EXPECT_EQ(pool.GetBlockCount(kSize), 2u);
    for (void* p : again) EXPECT_TRUE(p != lent && p != keptByThread);
    for (void* p : again) pool.Free(p, kSize);
    pool.Free(lent, kSize);
    pthread_mutex_lock(&mutex);
    done = true;
    pthread_cond_broadcast(&condition);
    pthread_mutex_unlock(&mutex);
    other.join();  // its list goes back to the shared one at its exit
    MemoryPool::FlushThreadCache();
    EXPECT_GE(pool.ReleaseIdleBlocks(), 2 * perBlock * kSize);
    EXPECT_EQ(pool.GetBlockCount(kSize), 0u);
}

TEST(MemoryPool, LastFreedIsFirstReused) {
    MemoryPool& pool = MemoryPool::GetInstance();
    void* a = pool.Allocate(48);
    void* b = pool.Allocate(48);
    pool.Free(a, 48);
    EXPECT_EQ(pool.Allocate(48), a);
    pool.Free(b, 48);
    pool.Free(a, 48);
}

TEST(MemoryPool, ConcurrentThreadsNeverShareAnElement) {
    constexpr int kThreads = 4, kRounds = 2000;
    std::vector<std::vector<uintptr_t>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen] {
            MemoryPool& pool = MemoryPool::GetInstance();
            std::vector<void*> live;
            for (int i = 0; i < kRounds; ++i) {
                void* p = pool.Allocate(24);
                *static_cast<int*>(p) = t;
                live.push_back(p);
                if (i % 3 == 2) {
                    EXPECT_EQ(*static_cast<int*>(live.front()), t);
                    pool.Free(live.front(), 24);
                    live.erase(live.begin());
                }
            }
            for (void* p : live) {
                EXPECT_EQ(*static_cast<int*>(p), t);
                seen[t].push_back(reinterpret_cast<uintptr_t>(p));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::vector<uintptr_t> all;
    for (auto& s : seen) all.insert(all.end(), s.begin(), s.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (uintptr_t p : all) MemoryPool::GetInstance().Free(reinterpret_cast<void*>(p), 24);
}

TEST(MemoryPool, AllocatorServesStandardContainers) {
    std::vector<int, Core::Allocator<int>> values;
    for (int i = 0; i < 1000; ++i) values.push_back(i);
    EXPECT_EQ(values[999], 999);
}

// ---- Exhausted memory: every allocation path throws the engine's bad_alloc, "bad allocation".

#if defined(__SANITIZE_THREAD__)
#define LUD_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUD_THREAD_SANITIZER 1
#endif
#endif
#ifndef LUD_THREAD_SANITIZER
#define LUD_THREAD_SANITIZER 0
#endif

namespace {

void* NoMemory(std::size_t) { return nullptr; }
void* NoGrowth(void*, std::size_t) { return nullptr; }

// An object of a size no other test allocates: its size class does not exist until it is made.
struct OddSizedObject : Core::Object {
    char payload[3001 - sizeof(Core::Object)] = {};
};
// An object too big for the pool.
struct HugeObject : Core::Object {
    char payload[8192] = {};
};

// What `allocate` throws while the heap gives nothing (or, with growthOnly, while only growing a
// block list fails). Nothing between installing and removing the failing heap allocates.
template <class Allocate>
std::string WhatIsThrown(Allocate allocate, bool growthOnly = false) {
    Core::HeapFunctions failing;
    if (growthOnly) failing.reallocate = &NoGrowth;
    else failing.allocate = &NoMemory;
    const char* what = "nothing thrown";
    Core::SetHeapFunctions(failing);
    try {
        allocate();
    } catch (const std::bad_alloc& error) {
        what = error.what();
    }
    Core::SetHeapFunctions(Core::HeapFunctions());
    return what;
}

}  // namespace

TEST(MemoryExhaustion, EveryAllocationPathThrowsBadAllocation) {
    MemoryPool& pool = MemoryPool::GetInstance();
    // A size class whose only block is lent out completely: the next element needs a new block.
    constexpr std::size_t kFullSize = 3003;
    std::vector<void*> full;
    for (std::size_t i = 0; i < MemoryPool::ElementsPerBlock(kFullSize); ++i) full.push_back(pool.Allocate(kFullSize));
    // One whose block list is at its first capacity (four blocks): the next block grows the list.
    constexpr std::size_t kFourBlockSize = 3005;
    std::vector<void*> fourBlocks;
    for (std::size_t i = 0; i < 4 * MemoryPool::ElementsPerBlock(kFourBlockSize); ++i)
        fourBlocks.push_back(pool.Allocate(kFourBlockSize));
    ASSERT_EQ(pool.GetBlockCount(kFourBlockSize), 4u);

    struct Case {
        const char* path;
        std::function<void()> allocate;
        bool growthOnly = false;
    };
    const std::vector<Case> cases = {
        {"class operator, new size-class record", [] { delete new OddSizedObject(); }},
        {"class operator, file and line", [] { delete LUD_NEW OddSizedObject(); }},
        {"class operator beyond the pool", [] { delete LUD_NEW HugeObject(); }},
#if !LUD_THREAD_SANITIZER
        // Under ThreadSanitizer its runtime's global operators win over ours (see cmake/Lud.cmake).
        {"global operator new", [] { ::operator delete(::operator new(64)); }},
        {"global operator new[] with file and line", [] { delete[] LUD_NEW char[64]; }},
#endif
        {"pool block", [&] { pool.Free(pool.Allocate(kFullSize), kFullSize); }},
        {"pool block list", [&] { pool.Free(pool.Allocate(kFourBlockSize), kFourBlockSize); }, true},
        {"allocator", [] { std::vector<char, Core::Allocator<char>> values(3007); }},
    };
    Core::Runtime::Initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WhatIsThrown(c.allocate, c.growthOnly), "bad allocation");
        // The allocator mutex was let go on the way out.
        auto* mutex = static_cast<pthread_mutex_t*>(Core::GetAllocatorMutex());
        ASSERT_NE(mutex, nullptr);
        ASSERT_EQ(pthread_mutex_trylock(mutex), 0);
        pthread_mutex_unlock(mutex);
    }
    Core::Runtime::Shutdown();
    // The failed requests left nothing half made: with the heap back, the same requests go through.
    EXPECT_EQ(pool.GetBlockCount(kFourBlockSize), 4u);
    for (const Case& c : cases) c.allocate();
    EXPECT_EQ(pool.GetBlockCount(kFourBlockSize), 5u);
    for (void* p : full) pool.Free(p, kFullSize);
    for (void* p : fourBlocks) pool.Free(p, kFourBlockSize);
}
