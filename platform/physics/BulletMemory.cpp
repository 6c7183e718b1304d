/*
 * Serves Bullet's small allocations from slabs and its large ones from the heap, and gives the
 * dispatcher extra room for pair algorithms. Each allocation carries its total size in front, so
 * freeing takes the same route as allocating did. The dispatcher tries Bullet's own pool first,
 * then a free list threaded through its blocks, and on release finds an item's home by its
 * address.
 */
#include "platform/physics/BulletMemory.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btPoolAllocator.h>

#include "platform/core/SlabAllocator.h"

namespace platform::bullet {

namespace {

// Bullet's free gets no size, so each block starts with one; Bullet aligns
// the object inside the block itself.
constexpr std::size_t Header = 16;

std::atomic<std::uint64_t> g_pooled{0};

void* Allocate(std::size_t size) {
    // The header counts toward the limit, and the stored total is what Free tests, so both sides
    // choose the same route.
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

// The item size is rounded up to a multiple of 16 to keep neighbouring items aligned: an element
// size of 100 gives 115 / 16 * 16 = 112.
PooledDispatcher::PooledDispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config),
      _itemSize(static_cast<std::size_t>(m_collisionAlgorithmPoolAllocator->getElementSize() + 15) / 16 * 16) {}

// Blocks are released only here, so algorithms placed in them must be destroyed before the
// dispatcher.
PooledDispatcher::~PooledDispatcher() {
    for (void* block : _blocks) btAlignedFree(block);
}

void* PooledDispatcher::allocateCollisionAlgorithm(int size) {
    if (void* mem = m_collisionAlgorithmPoolAllocator->allocate(size)) return mem;
    if (static_cast<std::size_t>(size) > _itemSize) return btAlignedAlloc(static_cast<std::size_t>(size), 16);
    if (!_free) {
        auto* block = static_cast<std::byte*>(btAlignedAlloc(_itemSize * BlockItems, 16));
        _blocks.push_back(block);
        // Linking from the last item to the first leaves item 0 at the head, so a new block is
        // handed out in ascending address order.
        for (int i = BlockItems - 1; i >= 0; --i) {
            void* item = block + _itemSize * static_cast<std::size_t>(i);
            *static_cast<void**>(item) = _free;
            _free = item;
        }
    }
    void* item = _free;
    _free = *static_cast<void**>(item);
    return item;
}

void PooledDispatcher::freeCollisionAlgorithm(void* ptr) {
    if (!ptr) return;
    if (m_collisionAlgorithmPoolAllocator->validPtr(ptr)) {
        m_collisionAlgorithmPoolAllocator->freeMemory(ptr);
        return;
    }
    for (void* block : _blocks) {
        auto* begin = static_cast<std::byte*>(block);
        // The range covers a whole block; the item goes to the head of the list and is the next
        // one reused.
        if (ptr >= begin && ptr < begin + _itemSize * BlockItems) {
            *static_cast<void**>(ptr) = _free;
            _free = ptr;
            return;
        }
    }
    btAlignedFree(ptr);  // one larger than the pool's items
}

}  // namespace platform::bullet
