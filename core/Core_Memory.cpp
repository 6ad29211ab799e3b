#include "core/Core_Memory.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define LUD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUD_ASAN 1
#endif
#endif
#ifdef LUD_ASAN
#include <sanitizer/asan_interface.h>
#define LUD_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define LUD_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define LUD_POISON(p, n) ((void)(p), (void)(n))
#define LUD_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Core {

namespace {

std::atomic<pthread_mutex_t*> g_allocatorMutex{nullptr};
std::atomic<MemoryPool*> g_pool{nullptr};

// The threads that can still touch the pool: a thread joins on its first request (when it makes its
// own list of elements) and leaves at its exit, once that list is back on the shared ones. A thread
// with no list of its own (before it joins and after it leaves) makes each request under this lock.
// The exit-time teardown frees the pool under it, and only when no other thread has joined.
std::mutex g_usersLock;
std::size_t g_users = 0;     // guarded by g_usersLock
bool g_poolTornDown = false; // guarded by g_usersLock; set once, by the teardown

// Holds the allocator mutex, when there is one, for one allocation or release.
class AllocatorLock {
public:
    AllocatorLock() : m_mutex(g_allocatorMutex.load(std::memory_order_acquire)) {
        if (m_mutex) pthread_mutex_lock(m_mutex);
    }
    ~AllocatorLock() {
        if (m_mutex) pthread_mutex_unlock(m_mutex);
    }
    AllocatorLock(const AllocatorLock&) = delete;
    AllocatorLock& operator=(const AllocatorLock&) = delete;

private:
    pthread_mutex_t* m_mutex;
};

std::atomic<void* (*)(std::size_t)> g_heapAllocate{nullptr};
std::atomic<void* (*)(void*, std::size_t)> g_heapReallocate{nullptr};

// The C heap, or what a test put in its place; null when it cannot meet the request.
void* HeapMalloc(std::size_t size) {
    void* (*allocate)(std::size_t) = g_heapAllocate.load(std::memory_order_acquire);
    return allocate ? allocate(size) : std::malloc(size);
}

void* HeapRealloc(void* block, std::size_t size) {
    void* (*reallocate)(void*, std::size_t) = g_heapReallocate.load(std::memory_order_acquire);
    return reallocate ? reallocate(block, size) : std::realloc(block, size);
}

void* HeapAllocate(std::size_t size) {
    void* p = HeapMalloc(size ? size : 1);
    if (!p) ThrowBadAllocation();
    return p;
}

}  // namespace

// A free element's first bytes hold the address of the next free element. Pointers are 8 bytes
// here, so the smallest element is pointer-sized rather than 4 bytes.
struct MemoryPool::SizeClass {
    std::size_t elementSize = 0;
    void* freeHead = nullptr;
    // The pool's own bookkeeping lives on the C heap directly: it must not re-enter the global
    // operators while a size-class lock is held.
    void** blocks = nullptr;
    std::size_t blockCount = 0;
    std::size_t blockCapacity = 0;
    std::size_t outstanding = 0;
    std::mutex lock;

    void AddBlock(void* block) {
        if (blockCount == blockCapacity) {
            std::size_t capacity = blockCapacity ? blockCapacity * 2 : 4;
            void* grown = HeapRealloc(blocks, capacity * sizeof(void*));
            if (!grown) {
                std::free(block);
                ThrowBadAllocation();
            }
            blocks = static_cast<void**>(grown);
            blockCapacity = capacity;
        }
        blocks[blockCount++] = block;
    }
};

void ThrowBadAllocation() { throw BadAllocation(); }

void SetHeapFunctions(const HeapFunctions& functions) {
    g_heapAllocate.store(functions.allocate, std::memory_order_release);
    g_heapReallocate.store(functions.reallocate, std::memory_order_release);
}

void SetAllocatorMutex(void* mutex) {
    g_allocatorMutex.store(static_cast<pthread_mutex_t*>(mutex), std::memory_order_release);
}

void* GetAllocatorMutex() { return g_allocatorMutex.load(std::memory_order_acquire); }

MemoryPool::MemoryPool() {
    const std::size_t bytes = (kLargestPooledSize + 1) * sizeof(std::atomic<SizeClass*>);
    m_classes = static_cast<std::atomic<SizeClass*>*>(HeapAllocate(bytes));
    std::memset(static_cast<void*>(m_classes), 0, bytes);
}

MemoryPool& MemoryPool::GetInstance() {
    MemoryPool* pool = g_pool.load(std::memory_order_acquire);
    if (pool) return *pool;
    static std::mutex creation;
    std::lock_guard<std::mutex> guard(creation);
    pool = g_pool.load(std::memory_order_acquire);
    if (!pool) {
        void* storage = HeapAllocate(sizeof(MemoryPool));
        try {
            pool = new (storage) MemoryPool();
        } catch (...) {
            std::free(storage);
            throw;
        }
        g_pool.store(pool, std::memory_order_release);
        std::atexit(&MemoryPool::Teardown);
    }
    return *pool;
}

MemoryPool::SizeClass* MemoryPool::GetClass(std::size_t size) {
    SizeClass* sizeClass = m_classes[size].load(std::memory_order_acquire);
    if (sizeClass) return sizeClass;
    std::lock_guard<std::mutex> guard(m_createLock);
    sizeClass = m_classes[size].load(std::memory_order_relaxed);
    if (!sizeClass) {
        void* storage = HeapAllocate(sizeof(SizeClass));
        sizeClass = new (storage) SizeClass;
        sizeClass->elementSize = size < sizeof(void*) ? sizeof(void*) : size;
        m_classes[size].store(sizeClass, std::memory_order_release);
    }
    return sizeClass;
}

namespace {

// Free-list links live in the first bytes of each free element; under AddressSanitizer free elements
// stay poisoned except while their link is read or written.
void* ReadLink(void* element) {
    LUD_UNPOISON(element, sizeof(void*));
    void* next;
    std::memcpy(&next, element, sizeof next);
    LUD_POISON(element, sizeof(void*));
    return next;
}

void WriteLink(void* element, void* next) {
    LUD_UNPOISON(element, sizeof(void*));
    std::memcpy(element, &next, sizeof next);
    LUD_POISON(element, sizeof(void*));
}

// Each thread keeps a free list per size class, so the common allocation and release take no lock;
// batches move between it and the shared lists under the size class's lock. Within one thread the
// order stays last freed, first reused.
constexpr uint32_t kBatch = 32;
// A thread keeps idle elements of one size up to this many bytes (and at least kLeastIdle of them)
// before it hands half of them back. A frame's churn of small objects, such as the few thousand
// contacts of a physics step, then stays on the thread's own list: moving elements to and from the
// shared lists walks their links, one cache miss each on memory freed a frame ago.
constexpr std::size_t kMostIdleBytes = std::size_t{2} << 20;
constexpr uint32_t kLeastIdle = 256;

uint32_t MostIdle(std::size_t size) {
    const std::size_t elements = kMostIdleBytes / std::max(size, sizeof(void*));
    return static_cast<uint32_t>(std::max<std::size_t>(elements, kLeastIdle));
}

struct ThreadCache {
    struct Entry {
        void* head = nullptr;
        uint32_t count = 0;
    };
    Entry entries[MemoryPool::kLargestPooledSize + 1];
};

thread_local ThreadCache* t_cache = nullptr;
thread_local bool t_cacheGone = false;

struct ThreadCacheOwner {
    ~ThreadCacheOwner();
};
thread_local ThreadCacheOwner t_cacheOwner;

// This thread's own list, made (and the thread joined to the pool's users) on its first request;
// null before the list is made when it cannot be, once the thread has left, and once the pool is
// torn down.
ThreadCache* GetThreadCache() {
    if (t_cache || t_cacheGone) return t_cache;
    (void)&t_cacheOwner;  // constructs the owner, whose destructor returns the cache at thread exit
    void* storage = std::calloc(1, sizeof(ThreadCache));
    if (!storage) return nullptr;
    {
        std::lock_guard<std::mutex> users(g_usersLock);
        if (g_poolTornDown) {
            std::free(storage);
            t_cacheGone = true;
            return nullptr;
        }
        ++g_users;
    }
    t_cache = new (storage) ThreadCache;
    return t_cache;
}

// Gives this thread's list back and takes the thread off the pool's users; its later requests are
// made under the users' lock.
void LeavePool() {
    ThreadCache* cache = t_cache;
    if (!cache) return;
    MemoryPool::FlushThreadCache();
    t_cache = nullptr;
    t_cacheGone = true;
    std::free(cache);
    std::lock_guard<std::mutex> users(g_usersLock);
    --g_users;
}

ThreadCacheOwner::~ThreadCacheOwner() { LeavePool(); }

}  // namespace

// Under the class's lock: the head of the shared list, and with batchHead a batch after it for the
// thread's own list, in list order.
void* MemoryPool::TakeShared(SizeClass& sizeClass, void** batchHead, uint32_t* batchCount) {
    std::lock_guard<std::mutex> guard(sizeClass.lock);
    if (!sizeClass.freeHead) AddBlock(sizeClass);
    void* element = sizeClass.freeHead;
    void* rest = ReadLink(element);
    uint32_t taken = 1;
    if (batchHead && rest) {
        void* last = rest;
        uint32_t batch = 1;
        for (void* next = ReadLink(last); next && batch < kBatch; next = ReadLink(last)) {
            last = next;
            ++batch;
        }
        sizeClass.freeHead = ReadLink(last);
        WriteLink(last, nullptr);
        *batchHead = rest;
        *batchCount = batch;
        taken += batch;
    } else {
        sizeClass.freeHead = rest;
    }
    sizeClass.outstanding += taken;
    return element;
}

void* MemoryPool::Allocate(std::size_t size) {
    if (size > kLargestPooledSize) return HeapAllocate(size);
    void* element = nullptr;
    ThreadCache* cache = GetThreadCache();
    if (!cache) {
        std::unique_lock<std::mutex> users(g_usersLock);
        if (g_poolTornDown) {
            users.unlock();
            return HeapAllocate(size);
        }
        element = TakeShared(*GetClass(size), nullptr, nullptr);
    } else if (cache->entries[size].head) {
        ThreadCache::Entry& entry = cache->entries[size];
        element = entry.head;
        entry.head = ReadLink(element);
        --entry.count;
        // The next take reads the next element's link: a freed element's memory has mostly left
        // the cache by the time it is taken again, and that read would otherwise wait for it.
        __builtin_prefetch(entry.head, 1);
    } else {
        ThreadCache::Entry& entry = cache->entries[size];
        element = TakeShared(*GetClass(size), &entry.head, &entry.count);
    }
    LUD_UNPOISON(element, size);
    return element;
}

void MemoryPool::AddBlock(SizeClass& sizeClass) {
    const std::size_t element = sizeClass.elementSize;
    const std::size_t count = kElementsPerBlock;
    char* block = static_cast<char*>(HeapAllocate(element * count));
    sizeClass.AddBlock(block);
    // Linked in address order: the first element of a block is handed out first.
    for (std::size_t i = 0; i < count; ++i) {
        void* next = i + 1 < count ? block + (i + 1) * element : nullptr;
        std::memcpy(block + i * element, &next, sizeof next);
    }
    LUD_POISON(block, element * count);
    sizeClass.freeHead = block;
}

void MemoryPool::ReturnToShared(SizeClass& sizeClass, void* first, void* last, uint32_t count) {
    std::lock_guard<std::mutex> guard(sizeClass.lock);
    WriteLink(last, sizeClass.freeHead);
    sizeClass.freeHead = first;
    sizeClass.outstanding -= count;
}

void MemoryPool::Free(void* block, std::size_t size) {
    if (!block) return;
    if (size > kLargestPooledSize) {
        std::free(block);
        return;
    }
    ThreadCache* cache = GetThreadCache();
    if (!cache) {
        std::lock_guard<std::mutex> users(g_usersLock);
        if (g_poolTornDown) {
            FreeAfterTeardown(block, size);
            return;
        }
        SizeClass* sizeClass = GetClass(size);
        LUD_POISON(block, sizeClass->elementSize);
        ReturnToShared(*sizeClass, block, block, 1);
        return;
    }
    SizeClass* sizeClass = GetClass(size);
    LUD_POISON(block, sizeClass->elementSize);
    ThreadCache::Entry& entry = cache->entries[size];
    WriteLink(block, entry.head);
    entry.head = block;
    const uint32_t mostIdle = MostIdle(size);
    if (++entry.count <= mostIdle) return;
    // Too many idle elements on this thread: keep the most recently freed half, hand back the rest.
    void* keepLast = entry.head;
    for (uint32_t i = 1; i < mostIdle / 2; ++i) keepLast = ReadLink(keepLast);
    void* first = ReadLink(keepLast);
    void* last = first;
    uint32_t count = 1;
    for (void* next = ReadLink(last); next; next = ReadLink(last)) {
        last = next;
        ++count;
    }
    WriteLink(keepLast, nullptr);
    entry.count -= count;
    ReturnToShared(*sizeClass, first, last, count);
}

// After the teardown, under the users' lock. An element of a block the teardown kept stays there
// (that storage goes with the process); anything else was taken from the C heap after the teardown
// and goes back to it, or every container that outlives the pool (a static game ending at the exit)
// would lose what it takes then.
void MemoryPool::FreeAfterTeardown(void* block, std::size_t size) {
    MemoryPool* pool = g_pool.load(std::memory_order_acquire);
    SizeClass* sizeClass = pool ? pool->m_classes[size].load(std::memory_order_acquire) : nullptr;
    if (sizeClass) {
        const std::size_t blockBytes = sizeClass->elementSize * kElementsPerBlock;
        const auto* address = static_cast<const char*>(block);
        for (std::size_t i = 0; i < sizeClass->blockCount; ++i) {
            const auto* start = static_cast<const char*>(sizeClass->blocks[i]);
            if (address >= start && address < start + blockBytes) return;
        }
    }
    std::free(block);
}

// Only a thread that has joined the pool has a list, and the pool is not torn down while it has.
void MemoryPool::FlushThreadCache() {
    ThreadCache* cache = t_cache;
    if (!cache) return;
    MemoryPool* pool = g_pool.load(std::memory_order_acquire);
    if (!pool) return;
    for (std::size_t size = 0; size <= kLargestPooledSize; ++size) {
        ThreadCache::Entry& entry = cache->entries[size];
        if (!entry.head) continue;
        void* last = entry.head;
        for (void* next = ReadLink(last); next; next = ReadLink(last)) last = next;
        ReturnToShared(*pool->GetClass(size), entry.head, last, entry.count);
        entry = ThreadCache::Entry{};
    }
}

std::size_t MemoryPool::GetElementSize(std::size_t size) const {
    if (size > kLargestPooledSize) return 0;
    SizeClass* sizeClass = m_classes[size].load(std::memory_order_acquire);
    return sizeClass ? sizeClass->elementSize : 0;
}

std::size_t MemoryPool::GetBlockCount(std::size_t size) const {
    if (size > kLargestPooledSize) return 0;
    SizeClass* sizeClass = m_classes[size].load(std::memory_order_acquire);
    if (!sizeClass) return 0;
    std::lock_guard<std::mutex> guard(sizeClass->lock);
    return sizeClass->blockCount;
}

// Exit-time teardown, after the exiting thread's own thread-local destructors. It frees the pool
// only when no other thread can still touch it: one that has joined and not yet left (a worker
// still running, or one whose thread-local destructors have not yet given its list back) may still
// take or return elements, so the pool is then left as it is, for them, until the process ends.
// When it frees: a size class whose elements are all back is freed; one that still lends elements
// to a static object that outlives the pool keeps its blocks, so that object's destructor does not
// read freed memory. Later requests go to the C heap, and their releases go back to it.
void MemoryPool::Teardown() {
    MemoryPool* pool = g_pool.load(std::memory_order_acquire);
    if (!pool) return;
    LeavePool();  // the exiting thread's list, when its destructors have not given it back
    std::lock_guard<std::mutex> users(g_usersLock);
    if (g_users != 0) return;
    g_poolTornDown = true;
    for (std::size_t size = 0; size <= kLargestPooledSize; ++size) {
        SizeClass* sizeClass = pool->m_classes[size].load(std::memory_order_acquire);
        if (!sizeClass || sizeClass->outstanding != 0) continue;
        for (std::size_t i = 0; i < sizeClass->blockCount; ++i) {
            LUD_UNPOISON(sizeClass->blocks[i], sizeClass->elementSize * kElementsPerBlock);
            std::free(sizeClass->blocks[i]);
        }
        std::free(sizeClass->blocks);
        sizeClass->~SizeClass();
        std::free(sizeClass);
        pool->m_classes[size].store(nullptr, std::memory_order_release);
    }
}

}  // namespace Core

// ---- Global allocation operators: the C heap under the allocator mutex. ----

namespace {
void* GlobalAllocate(std::size_t size) {
    Core::AllocatorLock lock;
    return Core::HeapAllocate(size);
}
void GlobalFree(void* p) noexcept {
    if (!p) return;
    Core::AllocatorLock lock;
    std::free(p);
}
void* GlobalAllocateAligned(std::size_t size, std::size_t alignment) {
    Core::AllocatorLock lock;
    if (alignment < sizeof(void*)) alignment = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size ? size : 1) != 0) Core::ThrowBadAllocation();
    return p;
}
}  // namespace

void* operator new(std::size_t size) { return GlobalAllocate(size); }
void* operator new[](std::size_t size) { return GlobalAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return GlobalAllocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return GlobalAllocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t a) { return GlobalAllocateAligned(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return GlobalAllocateAligned(size, std::size_t(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try { return GlobalAllocateAligned(size, std::size_t(a)); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try { return GlobalAllocateAligned(size, std::size_t(a)); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, const char*, int) { return GlobalAllocate(size); }
void* operator new[](std::size_t size, const char*, int) { return GlobalAllocate(size); }

void operator delete(void* p) noexcept { GlobalFree(p); }
void operator delete[](void* p) noexcept { GlobalFree(p); }
void operator delete(void* p, std::size_t) noexcept { GlobalFree(p); }
void operator delete[](void* p, std::size_t) noexcept { GlobalFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { GlobalFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { GlobalFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { GlobalFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { GlobalFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { GlobalFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { GlobalFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { GlobalFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { GlobalFree(p); }
void operator delete(void* p, const char*, int) noexcept { GlobalFree(p); }
void operator delete[](void* p, const char*, int) noexcept { GlobalFree(p); }
