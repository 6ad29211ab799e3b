#include "core/Core_Memory.h"

#include <pthread.h>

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
std::atomic<bool> g_poolTornDown{false};
std::atomic<MemoryPool*> g_pool{nullptr};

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

void* HeapAllocate(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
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
            void* grown = std::realloc(blocks, capacity * sizeof(void*));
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

void ThrowBadAllocation() { throw std::bad_alloc(); }

void SetAllocatorMutex(void* mutex) {
    g_allocatorMutex.store(static_cast<pthread_mutex_t*>(mutex), std::memory_order_release);
}

void* GetAllocatorMutex() { return g_allocatorMutex.load(std::memory_order_acquire); }

MemoryPool::MemoryPool() {
    m_classes = static_cast<std::atomic<SizeClass*>*>(std::calloc(kLargestPooledSize + 1, sizeof(std::atomic<SizeClass*>)));
    if (!m_classes) ThrowBadAllocation();
}

MemoryPool& MemoryPool::GetInstance() {
    MemoryPool* pool = g_pool.load(std::memory_order_acquire);
    if (pool) return *pool;
    static std::mutex creation;
    std::lock_guard<std::mutex> guard(creation);
    pool = g_pool.load(std::memory_order_acquire);
    if (!pool) {
        void* storage = std::malloc(sizeof(MemoryPool));
        if (!storage) ThrowBadAllocation();
        pool = new (storage) MemoryPool();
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
        void* storage = std::malloc(sizeof(SizeClass));
        if (!storage) ThrowBadAllocation();
        sizeClass = new (storage) SizeClass;
        sizeClass->elementSize = size < sizeof(void*) ? sizeof(void*) : size;
        m_classes[size].store(sizeClass, std::memory_order_release);
    }
    return sizeClass;
}

void* MemoryPool::Allocate(std::size_t size) {
    if (size > kLargestPooledSize || g_poolTornDown.load(std::memory_order_relaxed)) return HeapAllocate(size);
    SizeClass* sizeClass = GetClass(size);
    std::lock_guard<std::mutex> guard(sizeClass->lock);
    if (!sizeClass->freeHead) {
        const std::size_t element = sizeClass->elementSize;
        char* block = static_cast<char*>(HeapAllocate(element * kElementsPerBlock));
        sizeClass->AddBlock(block);
        // Linked in address order: the first element of a block is handed out first.
        for (std::size_t i = 0; i + 1 < kElementsPerBlock; ++i) {
            void* next = block + (i + 1) * element;
            std::memcpy(block + i * element, &next, sizeof next);
        }
        void* last = nullptr;
        std::memcpy(block + (kElementsPerBlock - 1) * element, &last, sizeof last);
        LUD_POISON(block, element * kElementsPerBlock);
        sizeClass->freeHead = block;
    }
    void* element = sizeClass->freeHead;
    LUD_UNPOISON(element, sizeClass->elementSize);
    void* next;
    std::memcpy(&next, element, sizeof next);
    sizeClass->freeHead = next;
    ++sizeClass->outstanding;
    if (size < sizeClass->elementSize) LUD_POISON(static_cast<char*>(element) + size, sizeClass->elementSize - size);
    return element;
}

void MemoryPool::Free(void* block, std::size_t size) {
    if (!block) return;
    if (size > kLargestPooledSize) {
        std::free(block);
        return;
    }
    if (g_poolTornDown.load(std::memory_order_relaxed)) return;  // its storage went with the pool
    SizeClass* sizeClass = GetClass(size);
    std::lock_guard<std::mutex> guard(sizeClass->lock);
    LUD_UNPOISON(block, sizeClass->elementSize);
    std::memcpy(block, &sizeClass->freeHead, sizeof(void*));
    LUD_POISON(block, sizeClass->elementSize);
    sizeClass->freeHead = block;
    --sizeClass->outstanding;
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

// Exit-time teardown. A size class whose elements are all back is freed; one that still lends
// elements to a static object that outlives the pool keeps its blocks, so that object's destructor
// does not read freed memory. Later requests go to the C heap and later releases are ignored.
void MemoryPool::Teardown() {
    MemoryPool* pool = g_pool.load(std::memory_order_acquire);
    if (!pool) return;
    g_poolTornDown.store(true, std::memory_order_relaxed);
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
