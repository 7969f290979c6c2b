// Frostpath engine: where scene objects, components and their life tokens get their memory.
//
// A scene unload frees tens of thousands of small blocks at once and the next scene asks for as
// many again. The general heap merges and re-sorts such blocks on every free and hands them out
// scattered, so both the unload and every later walk over the new objects cost more the larger
// the scene. Here each block size has its own runs of equal blocks: taking and returning one is
// a pointer swap, and objects of one kind made one after another sit side by side.
//
// Memory is kept for reuse, never given back (the next scene needs it again). A block may be
// freed on another thread than the one that took it. Sanitizer builds use the general heap so
// that use after free is still caught.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FP_OBJECT_MEMORY_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FP_OBJECT_MEMORY_FROM_HEAP 1
#endif
#endif

namespace fp {

class ObjectMemory {
public:
    // Blocks above this size come from the general heap.
    static constexpr std::size_t kLargestPooled = 1024;
    // False in sanitizer builds: every block is then a general heap allocation.
#if defined(FP_OBJECT_MEMORY_FROM_HEAP)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif

    static void* Allocate(std::size_t size);
    // size must be the one given to Allocate.
    static void Free(void* block, std::size_t size) noexcept;
};

// For std::allocate_shared, so a shared token and its counts take one pooled block.
template <class T>
struct ObjectMemoryAllocator {
    using value_type = T;
    ObjectMemoryAllocator() = default;
    template <class U>
    ObjectMemoryAllocator(const ObjectMemoryAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectMemory::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ObjectMemory::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const ObjectMemoryAllocator<U>&) const { return true; }
};

} // namespace fp
