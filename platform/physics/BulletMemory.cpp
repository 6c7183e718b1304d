#include "platform/physics/BulletMemory.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btPoolAllocator.h>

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

namespace {
std::size_t Rounded(std::size_t size) { return (size + 15) / 16 * 16; }
}  // namespace

BlockPool::BlockPool(std::size_t itemSize, std::size_t blockItems)
    : _itemSize(Rounded(std::max(itemSize, sizeof(void*)))), _blockItems(blockItems) {}

BlockPool::~BlockPool() {
    for (std::byte* block : _blocks) btAlignedFree(block);
}

void BlockPool::AddBlock() { _blocks.push_back(static_cast<std::byte*>(btAlignedAlloc(_itemSize * _blockItems, 16))); }

void BlockPool::Reserve(std::size_t items) {
    while (Capacity() < items) AddBlock();
}

void* BlockPool::Allocate() {
    if (void* item = _free) {
        _free = *static_cast<void**>(item);
        return item;
    }
    if (_fresh == Capacity()) AddBlock();
    const std::size_t at = _fresh++;
    return _blocks[at / _blockItems] + _itemSize * (at % _blockItems);
}

bool BlockPool::Free(void* item) {
    if (!item) return true;
    for (std::byte* block : _blocks) {
        if (item >= block && item < block + _itemSize * _blockItems) {
            *static_cast<void**>(item) = _free;
            _free = item;
            return true;
        }
    }
    return false;
}

PooledDispatcher::PooledDispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config),
      _algorithms(static_cast<std::size_t>(m_collisionAlgorithmPoolAllocator->getElementSize()), BlockItems),
      _manifolds(sizeof(btPersistentManifold), BlockItems) {}

void* PooledDispatcher::allocateCollisionAlgorithm(int size) {
    if (void* mem = m_collisionAlgorithmPoolAllocator->allocate(size)) return mem;
    if (static_cast<std::size_t>(size) > _algorithms.ItemSize()) return btAlignedAlloc(static_cast<std::size_t>(size), 16);
    return _algorithms.Allocate();
}

void PooledDispatcher::freeCollisionAlgorithm(void* ptr) {
    if (!ptr) return;
    if (m_collisionAlgorithmPoolAllocator->validPtr(ptr)) {
        m_collisionAlgorithmPoolAllocator->freeMemory(ptr);
    } else if (!_algorithms.Free(ptr)) {
        btAlignedFree(ptr);  // one larger than the pool's items
    }
}

// As Bullet's own, but past its pool the manifold comes from our blocks.
btPersistentManifold* PooledDispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
    const btScalar breaking = (m_dispatcherFlags & CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD)
                                  ? btMin(b0->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                                          b1->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold))
                                  : gContactBreakingThreshold;
    const btScalar processing = btMin(b0->getContactProcessingThreshold(), b1->getContactProcessingThreshold());
    void* mem = m_persistentManifoldPoolAllocator->allocate(sizeof(btPersistentManifold));
    if (!mem) mem = _manifolds.Allocate();
    auto* manifold = new (mem) btPersistentManifold(b0, b1, 0, breaking, processing);
    manifold->m_index1a = m_manifoldsPtr.size();
    m_manifoldsPtr.push_back(manifold);
    return manifold;
}

void PooledDispatcher::releaseManifold(btPersistentManifold* manifold) {
    clearManifold(manifold);
    const int at = manifold->m_index1a;
    m_manifoldsPtr.swap(at, m_manifoldsPtr.size() - 1);
    m_manifoldsPtr[at]->m_index1a = at;
    m_manifoldsPtr.pop_back();
    manifold->~btPersistentManifold();
    if (m_persistentManifoldPoolAllocator->validPtr(manifold)) {
        m_persistentManifoldPoolAllocator->freeMemory(manifold);
    } else if (!_manifolds.Free(manifold)) {
        btAlignedFree(manifold);
    }
}

}  // namespace platform::bullet
