#include <gtest/gtest.h>

#include <pthread.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
// Under a sanitizer its own allocator stands in for malloc, so only it can tell what the heap holds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUD_TEST_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUD_TEST_SANITIZER_HEAP 1
#endif
#endif
#if LUD_TEST_SANITIZER_HEAP
#include <sanitizer/allocator_interface.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/Core_Memory.h"
#include "core/Core_Object.h"
#include "core/Core_Runtime.h"
#include "core/testing/Core_AfterTeardown.h"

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

// A block is 256 elements whatever their size, up to the largest pooled sizes.
TEST(MemoryPool, ABlockHolds256ElementsWhateverTheirSize) {
    MemoryPool& pool = MemoryPool::GetInstance();
    EXPECT_EQ(MemoryPool::kElementsPerBlock, 256u);
    for (std::size_t size : {std::size_t{777}, std::size_t{4000}, std::size_t{4093}}) {  // sizes no other test uses
        std::vector<void*> elements;
        for (std::size_t i = 0; i < MemoryPool::kElementsPerBlock; ++i) elements.push_back(pool.Allocate(size));
        EXPECT_EQ(pool.GetBlockCount(size), 1u) << size;
        // Elements of one block are handed out in address order, element size apart: one block of
        // 256 x size bytes.
        for (std::size_t i = 1; i < elements.size(); ++i)
            ASSERT_EQ(static_cast<char*>(elements[i]) - static_cast<char*>(elements[i - 1]),
                      static_cast<std::ptrdiff_t>(size))
                << size << ", element " << i;
        elements.push_back(pool.Allocate(size));  // the 257th opens a second block
        EXPECT_EQ(pool.GetBlockCount(size), 2u) << size;
        for (void* p : elements) pool.Free(p, size);
    }
}

// Pooled memory never goes back to the C heap before the process exits: with every element back on
// the shared lists, from this thread and from one that has ended, and the C heap trimmed as a level
// switch trims it, the blocks stay, and the same elements are handed out again before any new block.
TEST(MemoryPool, BlocksStayWhenEveryElementIsBack) {
    MemoryPool& pool = MemoryPool::GetInstance();
    constexpr std::size_t kSize = 1111;  // a size no other test uses
    const std::size_t perBlock = MemoryPool::kElementsPerBlock;
    std::vector<void*> elements;
    for (std::size_t i = 0; i < 4 * perBlock; ++i) elements.push_back(pool.Allocate(kSize));
    ASSERT_EQ(pool.GetBlockCount(kSize), 4u);
    // The third block goes back on a thread that then ends: its list returns to the shared one.
    std::thread other([&] {
        for (std::size_t i = 2 * perBlock; i < 3 * perBlock; ++i) pool.Free(elements[i], kSize);
    });
    other.join();
    for (std::size_t i = 0; i < 4 * perBlock; ++i)
        if (i < 2 * perBlock || i >= 3 * perBlock) pool.Free(elements[i], kSize);
    MemoryPool::FlushThreadCache();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    EXPECT_EQ(pool.GetBlockCount(kSize), 4u) << "no block goes back";

    std::vector<void*> again;
    for (std::size_t i = 0; i < 4 * perBlock; ++i) again.push_back(pool.Allocate(kSize));
    EXPECT_EQ(pool.GetBlockCount(kSize), 4u);
    std::vector<void*> before = elements, after = again;
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after) << "the same elements, from the same blocks";
    for (void* p : again) pool.Free(p, kSize);
    EXPECT_EQ(pool.GetBlockCount(kSize), 4u);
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
    for (std::size_t i = 0; i < MemoryPool::kElementsPerBlock; ++i) full.push_back(pool.Allocate(kFullSize));
    // One whose block list is at its first capacity (four blocks): the next block grows the list.
    constexpr std::size_t kFourBlockSize = 3005;
    std::vector<void*> fourBlocks;
    for (std::size_t i = 0; i < 4 * MemoryPool::kElementsPerBlock; ++i)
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

// ---- The exit-time teardown and the threads that can still touch the pool.

namespace {

std::atomic<bool> g_listKept{false};
std::atomic<bool> g_exitBegun{false};

// On a thread of a death-test child: takes 64 elements of the size and gives them back, so that this
// thread's own list keeps them, then says so.
void KeepAListOfItsOwn(std::size_t size, std::atomic<bool>& kept) {
    MemoryPool& pool = MemoryPool::GetInstance();
    std::vector<void*> elements;
    for (int i = 0; i < 64; ++i) elements.push_back(pool.Allocate(size));
    for (void* p : elements) pool.Free(p, size);
    kept = true;
}

// Registered after the pool's teardown, so run before it: lets the thread below end, and gives it
// the time to return its list while this thread goes on towards the teardown.
void LetTheThreadEnd() {
    g_exitBegun = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace

// A thread gives its own list of elements back in its thread-local destructors, as the process
// exits: the teardown must come after that or leave the pool to the thread, never free the size
// classes under it. Under ThreadSanitizer the child reports (and exits with 66) when nothing orders
// the two.
TEST(MemoryPoolDeathTest, TheExitTeardownNeverFreesThePoolUnderAThreadUsingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::thread([] {
                KeepAListOfItsOwn(2999, g_listKept);  // a size no other test uses
                while (!g_exitBegun) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }).detach();
            while (!g_listKept) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::atexit(&LetTheThreadEnd);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// What the C heap (or the sanitizer's allocator in its place) has handed out and not taken back.
std::size_t HeapBytesInUse() {
#if LUD_TEST_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

// At the exit, after the teardown: what the pool hands out and takes back leaves the heap as it
// was. Ends the process with 3 when the heap grew.
void TakeAndGiveBackAfterTheTeardown() {
    MemoryPool& pool = MemoryPool::GetInstance();
    constexpr std::size_t kSize = 2997;  // a size no other test uses
    const std::size_t before = HeapBytesInUse();
    for (int i = 0; i < 20000; ++i) {
        std::vector<int32_t, Core::Allocator<int32_t>> list;  // a free list's first push
        list.push_back(i);
        pool.Free(pool.Allocate(kSize), kSize);
    }
    const std::size_t after = HeapBytesInUse();
    if (after > before + 64 * 1024) {
        std::fprintf(stderr, "the heap grew by %zu bytes after the teardown\n", after - before);
        std::_Exit(3);
    }
}

void ExitWithWorkAfterTheTeardown() {
    CoreTesting::RunAfterTheTeardown(&TakeAndGiveBackAfterTheTeardown);
    std::exit(0);
}

}  // namespace

// Static objects that outlive the pool (a fuzz target's game, ending at the exit) still take and
// give back memory through it: a free list's first push, a string. What they take after the
// teardown comes from the C heap and must go back to it, or each such request is lost, and the
// leak checker's verdict on the process depends on what that object last held.
TEST(MemoryPoolDeathTest, WhatIsTakenAfterTheExitTeardownGoesBackToTheHeap) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithWorkAfterTheTeardown(), ::testing::ExitedWithCode(0), "");
}

// ---- Each branch of the exit-time teardown and of what is given back after it.

namespace {

// Ends the process with this code and says why, when what the teardown left is not as it must be.
void FailAfterTheTeardown(int code, const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::_Exit(code);
}

// Each element lent out at the exit holds its own pattern: its index in every byte's low bits.
void FillElement(void* element, std::size_t size, std::size_t index) {
    std::memset(element, static_cast<int>(index & 0x7F), size);
}

bool HoldsItsPattern(const void* element, std::size_t size, std::size_t index) {
    const auto* bytes = static_cast<const unsigned char*>(element);
    return std::all_of(bytes, bytes + size, [&](unsigned char b) { return b == (index & 0x7F); });
}

constexpr std::size_t kFirstAtTheExitSize = 2995;  // sizes no other test uses
constexpr std::size_t kLentSize = 2993;
constexpr std::size_t kAllBackSize = 2991;
constexpr std::size_t kLeftThreadSize = 2989;
constexpr std::size_t kLateThreadSize = 2987;

// Run at the exit before the teardown (registered after the pool came up): this thread's first
// request, so it joins the pool only now, after its thread-local destructors have run.
void FirstRequestAtTheExit() {
    MemoryPool& pool = MemoryPool::GetInstance();
    pool.Free(pool.Allocate(kFirstAtTheExitSize), kFirstAtTheExitSize);
}

}  // namespace

// A thread whose first request comes at the exit, after its own thread-local destructors (an exit
// handler's work), still holds a list of its own when the teardown runs: the teardown takes that
// list back itself and frees the pool, and that size class with it. Needs this child's main thread
// to make no request before the exit: the mark is set on a thread that ends first.
TEST(MemoryPoolDeathTest, TheTeardownTakesBackTheListOfAThreadWhoseFirstRequestCameAtTheExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::thread([] {
                CoreTesting::RunAfterTheTeardown([] {
                    if (MemoryPool::GetInstance().GetElementSize(kFirstAtTheExitSize) != 0)
                        FailAfterTheTeardown(5, "the exiting thread's list kept its size class");
                });
            }).join();
            std::atexit(&FirstRequestAtTheExit);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// Elements of kLentSize still lent out at the exit: three blocks less one, so every block's first and
// last element but the very last one's. Plain arrays: what is destroyed at the exit is gone before
// the work after the teardown.
constexpr std::size_t kLentCount = 3 * MemoryPool::kElementsPerBlock - 1;
std::array<void*, kLentCount> g_lent{};
std::size_t g_lentBlocks = 0;       // the blocks of kLentSize at the exit
std::size_t g_heapAtTheExit = 0;    // what the heap held once kAllBackSize's elements were back

// At the exit before the teardown, on a thread that has left the pool (its thread-local destructors
// have run): its requests are made under the users' lock, on the shared lists.
void TakeAndGiveBackOnceTheThreadHasLeft() {
    MemoryPool& pool = MemoryPool::GetInstance();
    pool.Free(pool.Allocate(kLeftThreadSize), kLeftThreadSize);
}

void CheckWhatTheTeardownKept() {
    MemoryPool& pool = MemoryPool::GetInstance();
    // The class whose elements were all back went, and its blocks went back to the heap.
    if (pool.GetElementSize(kAllBackSize) != 0) FailAfterTheTeardown(5, "a class with every element back was kept");
    if (pool.GetElementSize(kLeftThreadSize) != 0)
        FailAfterTheTeardown(6, "what a thread that had left took and gave back was still lent");
    const std::size_t allBackBlock = kAllBackSize * MemoryPool::kElementsPerBlock;
    if (HeapBytesInUse() + allBackBlock / 2 > g_heapAtTheExit)
        FailAfterTheTeardown(7, "the freed class's block did not go back to the heap");
    // The class still lending keeps its blocks, and what it lent still holds what was written.
    if (pool.GetElementSize(kLentSize) != kLentSize || pool.GetBlockCount(kLentSize) != g_lentBlocks)
        FailAfterTheTeardown(8, "a class still lending lost its blocks");
    // Given back in address order, each one read just before: the first and the last element of
    // every block among them. Each stays in its block, which stays whole for the rest.
    for (std::size_t i = 0; i < g_lent.size(); ++i) {
        if (!HoldsItsPattern(g_lent[i], kLentSize, i)) FailAfterTheTeardown(9, "a lent element changed");
        pool.Free(g_lent[i], kLentSize);
    }
    if (pool.GetBlockCount(kLentSize) != g_lentBlocks) FailAfterTheTeardown(10, "the kept blocks changed");
    // A new request of the kept class's size comes from the heap and goes back to it.
    const std::size_t before = HeapBytesInUse();
    for (int i = 0; i < 2000; ++i) {
        void* p = pool.Allocate(kLentSize);
        FillElement(p, kLentSize, 1);
        pool.Free(p, kLentSize);
    }
    if (HeapBytesInUse() > before + 64 * 1024) FailAfterTheTeardown(11, "requests after the teardown were lost");
}

void ExitLendingFromOneClass() {
    MemoryPool& pool = MemoryPool::GetInstance();
    for (void*& p : g_lent) p = pool.Allocate(kLentSize);
    std::sort(g_lent.begin(), g_lent.end());
    for (std::size_t i = 0; i < g_lent.size(); ++i) FillElement(g_lent[i], kLentSize, i);
    g_lentBlocks = pool.GetBlockCount(kLentSize);
    std::vector<void*> allBack;
    for (std::size_t i = 0; i < MemoryPool::kElementsPerBlock; ++i) allBack.push_back(pool.Allocate(kAllBackSize));
    for (void* p : allBack) pool.Free(p, kAllBackSize);
    CoreTesting::RunAfterTheTeardown(&CheckWhatTheTeardownKept);
    std::atexit(&TakeAndGiveBackOnceTheThreadHasLeft);
    g_heapAtTheExit = HeapBytesInUse();
    std::exit(0);
}

}  // namespace

// A static object that outlives the pool may still hold elements at the exit: their class keeps its
// blocks, the elements keep what they hold, and giving them back leaves them in those blocks (never
// the C heap, which did not hand them out). Every other class is freed; a new request of the kept
// class's size comes from the heap and goes back to it.
TEST(MemoryPoolDeathTest, AClassStillLendingAtTheTeardownKeepsItsBlocksAndTakesItsElementsBack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitLendingFromOneClass(), ::testing::ExitedWithCode(0), "");
}

namespace {

void RequestsOfAThreadStartedAfterTheTeardown() {
    const std::size_t before = HeapBytesInUse();
    std::thread([] {
        MemoryPool& pool = MemoryPool::GetInstance();
        for (int i = 0; i < 1000; ++i) pool.Free(pool.Allocate(kLateThreadSize), kLateThreadSize);
    }).join();
    if (MemoryPool::GetInstance().GetElementSize(kLateThreadSize) != 0)
        FailAfterTheTeardown(5, "a thread started after the teardown brought a size class back");
    if (HeapBytesInUse() > before + 64 * 1024) FailAfterTheTeardown(6, "the late thread's requests were lost");
}

void ExitWithALateThread() {
    CoreTesting::RunAfterTheTeardown(&RequestsOfAThreadStartedAfterTheTeardown);
    std::exit(0);
}

}  // namespace

// A thread whose first request comes after the teardown makes no list of its own and joins no
// users: its requests go to the C heap and back.
TEST(MemoryPoolDeathTest, AThreadStartedAfterTheTeardownMakesNoListOfItsOwn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithALateThread(), ::testing::ExitedWithCode(0), "");
}

namespace {

constexpr std::size_t kHeldAtTheExitSize = 2985;  // sizes no other test uses
constexpr std::size_t kBackAtTheExitSize = 2983;
std::atomic<bool> g_heldListKept{false};
std::atomic<bool> g_heldListMayGo{false};
std::atomic<bool> g_heldListGone{false};

void ExitWhileAThreadHoldsItsList() {
    std::thread([] {
        KeepAListOfItsOwn(kHeldAtTheExitSize, g_heldListKept);
        while (!g_heldListMayGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        MemoryPool& pool = MemoryPool::GetInstance();
        pool.Free(pool.Allocate(kHeldAtTheExitSize), kHeldAtTheExitSize);
        g_heldListGone = true;  // and its list goes back to the shared one as the thread ends
    }).detach();
    while (!g_heldListKept) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    MemoryPool& pool = MemoryPool::GetInstance();
    pool.Free(pool.Allocate(kBackAtTheExitSize), kBackAtTheExitSize);  // every element back by the exit
    CoreTesting::RunAfterThePoolsExitHandler([] {
        // Not even a class with every element back is freed: the thread may still take from it.
        MemoryPool& pool = MemoryPool::GetInstance();
        if (pool.GetElementSize(kHeldAtTheExitSize) != kHeldAtTheExitSize ||
            pool.GetElementSize(kBackAtTheExitSize) != kBackAtTheExitSize)
            FailAfterTheTeardown(5, "the pool was freed under a thread that still held its list");
        g_heldListMayGo = true;
        while (!g_heldListGone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    std::exit(0);
}

}  // namespace

// The same without leaving it to the timing of the exit: the thread still holds its list, and still
// uses the pool, after the pool's exit handler ran. The handler left the pool to it, whole.
TEST(MemoryPoolDeathTest, APoolAThreadStillHoldsAtTheExitIsLeftWholeToIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWhileAThreadHoldsItsList(), ::testing::ExitedWithCode(0), "");
}
