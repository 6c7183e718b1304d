#include "platform/physics/BulletMemory.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "platform/core/SlabAllocator.h"

namespace platform::bullet {

namespace {

// Bullet's free gets no size, so each block starts with one; Bullet aligns
// the object inside the block itself.
constexpr std::size_t Header = 16;

std::atomic<std::uint64_t> g_pooled{0};

void* Allocate(std::size_t size) {
    const std::size_t total = size + Header;
    void* block = nullptr;
    if (total <= SmallSizeLimit) {
        block = AllocateBySize(total);
        g_pooled.fetch_add(1, std::memory_order_relaxed);
    } else {
        block = std::malloc(total);
        if (!block) throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = total;
    return static_cast<std::byte*>(block) + Header;
}

void Free(void* p) {
    if (!p) return;
    void* block = static_cast<std::byte*>(p) - Header;
    const std::size_t total = *static_cast<std::size_t*>(block);
    if (total <= SmallSizeLimit) {
        FreeBySize(block, total);
    } else {
        std::free(block);
    }
}

}  // namespace

void InstallAllocator() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(Allocate, Free);
        return true;
    }();
    (void)installed;
}

btManifoldArray& ScratchManifolds() {
    static thread_local btManifoldArray list;
    list.resize(0);  // keeps the room; clear() would give it back
    return list;
}

std::uint64_t PooledAllocations() { return g_pooled.load(std::memory_order_relaxed); }

}  // namespace platform::bullet
