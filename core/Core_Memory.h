#pragma once
// The engine's small-object pool and the allocator that standard containers and Core::String use.
// Blocks below 4096 bytes come from exact-size classes, each block 256 elements whatever their size,
// and pooled memory never goes back to the C heap before the process exits; larger ones come from
// the C heap. The pool takes a lock on every path that is not a thread's own list: strings and
// containers allocate from it on the sound and network threads too.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace Core {

class MemoryPool {
public:
    static constexpr std::size_t kLargestPooledSize = 4095;
    static constexpr std::size_t kElementsPerBlock = 256;  // every block of every size class

    static MemoryPool& GetInstance();

    void* Allocate(std::size_t size);
    void Free(void* block, std::size_t size);

    // Introspection for tests and benchmarks.
    std::size_t GetElementSize(std::size_t size) const;
    std::size_t GetBlockCount(std::size_t size) const;

private:
    struct SizeClass;
    MemoryPool();
    ~MemoryPool() = delete;
    SizeClass* GetClass(std::size_t size);
    static void AddBlock(SizeClass& sizeClass);
    static void ReturnToShared(SizeClass& sizeClass, void* first, void* last, uint32_t count);
    static void* TakeShared(SizeClass& sizeClass, void** batchHead, uint32_t* batchCount);
    // A release after the exit-time teardown.
    static void FreeAfterTeardown(void* block, std::size_t size);
    // At process exit: frees the pool's memory when no other thread can still touch it, and
    // otherwise leaves it to them (see the definition).
    static void Teardown();

public:
    // Returns this thread's idle elements to the shared lists (at thread exit, or before a test
    // inspects the shared lists).
    static void FlushThreadCache();

    std::atomic<SizeClass*>* m_classes;  // 4096 entries, each made on first use
    std::mutex m_createLock;
};

// Standard-library allocator drawing from the pool.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() noexcept = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        return static_cast<T*>(MemoryPool::GetInstance().Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { MemoryPool::GetInstance().Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept { return true; }
};

// The allocator mutex: serialises the class-level and global allocation operators once the runtime
// has started (null before Runtime::Initialize and after Runtime::Shutdown).
void SetAllocatorMutex(void* mutex);
void* GetAllocatorMutex();

// What every allocation path throws when memory is exhausted.
class BadAllocation : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

[[noreturn]] void ThrowBadAllocation();

// The C-heap calls behind the allocation paths (the global operators, the pool's blocks, its block
// lists, its size-class records and its table). Tests put failing ones in to exhaust memory on
// demand; a null member stands for the C library's own. What they return is released with free.
struct HeapFunctions {
    void* (*allocate)(std::size_t size) = nullptr;
    void* (*reallocate)(void* block, std::size_t size) = nullptr;
};
void SetHeapFunctions(const HeapFunctions& functions);

}  // namespace Core

// The file-and-line allocation of the engine; file and line are accepted and not kept.
void* operator new(std::size_t size, const char* file, int line);
void* operator new[](std::size_t size, const char* file, int line);
void operator delete(void* p, const char* file, int line) noexcept;
void operator delete[](void* p, const char* file, int line) noexcept;

#define LUD_NEW new (__FILE__, __LINE__)
