#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "core/Core_Memory.h"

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

TEST(MemoryPool, TheTwoHundredFiftySeventhElementOpensASecondBlock) {
    MemoryPool& pool = MemoryPool::GetInstance();
    const std::size_t size = 777;  // a size no other test uses
    std::vector<void*> elements;
    for (std::size_t i = 0; i < MemoryPool::kElementsPerBlock; ++i) elements.push_back(pool.Allocate(size));
    EXPECT_EQ(pool.GetBlockCount(size), 1u);
    // Elements of one block are handed out in address order.
    for (std::size_t i = 1; i < elements.size(); ++i)
        EXPECT_EQ(static_cast<char*>(elements[i]) - static_cast<char*>(elements[i - 1]), static_cast<std::ptrdiff_t>(size));
    elements.push_back(pool.Allocate(size));
    EXPECT_EQ(pool.GetBlockCount(size), 2u);
    for (void* p : elements) pool.Free(p, size);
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
