#include "engine/core/ObjectMemory.h"

#include <algorithm>

namespace fp {

#if defined(FP_OBJECT_MEMORY_FROM_HEAP)

void* ObjectMemory::Allocate(std::size_t size) { return ::operator new(size); }
void ObjectMemory::Free(void* block, std::size_t size) noexcept { ::operator delete(block, size); }

#else

namespace {

constexpr std::size_t kGrain = 16; // keeps every block aligned as the general heap would
constexpr std::size_t kClasses = ObjectMemory::kLargestPooled / kGrain;
// A block size's first run is small (most sizes see a handful of objects); each later run
// doubles, up to this, so a large scene costs a few hundred runs, not one per object.
constexpr std::size_t kFirstRunBlocks = 16;
constexpr std::size_t kLargestRunBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr; // returned blocks, the latest first
    char* fresh = nullptr;     // the untouched rest of the newest run
    char* freshEnd = nullptr;
    std::size_t nextRunBytes = 0;
};

// Per thread, so no lock is taken: a block freed on another thread joins that thread's list,
// which is sound because runs are never given back. Trivially destructible on purpose (no
// clean-up at thread exit could know which blocks are still in use).
thread_local constinit SizeClass t_classes[kClasses];

std::size_t ClassOf(std::size_t size) { return (std::max<std::size_t>(size, 1) + kGrain - 1) / kGrain - 1; }

void* TakeFresh(SizeClass& c, std::size_t blockBytes) {
    if (c.fresh == c.freshEnd) {
        const std::size_t first = kFirstRunBlocks * blockBytes;
        const std::size_t runBytes = c.nextRunBytes ? c.nextRunBytes : first;
        // Runs start on a cache line: blocks of a multiple of 64 bytes then never straddle two
        // lines, and small ones (life tokens) never straddle one, so reading an object's head
        // costs one line, not two.
        c.fresh = static_cast<char*>(::operator new(runBytes, std::align_val_t{64}));
        c.freshEnd = c.fresh + runBytes / blockBytes * blockBytes;
        c.nextRunBytes = std::max(first, std::min(runBytes * 2, kLargestRunBytes));
    }
    void* block = c.fresh;
    c.fresh += blockBytes;
    return block;
}

} // namespace

void* ObjectMemory::Allocate(std::size_t size) {
    if (size > kLargestPooled) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    SizeClass& c = t_classes[index];
    if (FreeBlock* block = c.free) {
        c.free = block->next;
        // The next block of this size is asked for soon (objects come by the thousand) and is
        // written at once: fetching it now overlaps the wait, which a chain of returned blocks
        // would otherwise pay one after another.
        __builtin_prefetch(c.free, 1);
        return block;
    }
    return TakeFresh(c, (index + 1) * kGrain);
}

void ObjectMemory::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargestPooled) {
        ::operator delete(block, size);
        return;
    }
    SizeClass& c = t_classes[ClassOf(size)];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = c.free;
    c.free = b;
}

#endif

} // namespace fp
