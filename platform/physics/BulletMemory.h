#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace platform::bullet {

// Bullet's allocations (btAlignedAlloc: its bodies, shapes, manifolds, pair
// arrays) are served from our size-class slabs, so a level's physics sits
// with its objects and a quiet frame's churn reuses freed slots instead of
// reaching the heap. Installed once, before the first Bullet object exists.
void InstallAllocator();

// Bullet allocations served from a slab so far (a heap allocation counter
// does not see them; larger blocks go to the heap, where it does).
std::uint64_t PooledAllocations();

// An empty list for a collision algorithm's getAllContactManifolds, kept with
// its room from call to call (a local list allocates on its first append, for
// every pair, every step). The physics runs on one thread; the list is for
// use within one call, not across a nested one.
btManifoldArray& ScratchManifolds();

// Same-sized items in blocks of our own, each block kept until the pool
// dies: freed items go to a free list for the next, so a pool that has once
// held as many items as now allocates nothing. The physics runs on one thread.
class BlockPool {
public:
    BlockPool(std::size_t itemSize, std::size_t blockItems);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    std::size_t ItemSize() const { return _itemSize; }
    void* Allocate();
    // False when the item is not from this pool (nothing is done then).
    bool Free(void* item);
    // Room for `items` live items in all, made now (untouched until used).
    void Reserve(std::size_t items);
    std::size_t Capacity() const { return _blocks.size() * _blockItems; }

private:
    void AddBlock();

    std::size_t _itemSize;
    std::size_t _blockItems;
    void* _free = nullptr;         // freed items, each holding the next
    std::vector<std::byte*> _blocks;
    std::size_t _fresh = 0;        // items never handed out start here (all blocks in a row)
};

// Bullet's dispatcher takes pair algorithms and contact manifolds from pools
// of fixed size (4096 each) and, past them, from the allocator one by one: a
// late game's pile has more than twice that many pairs, and every new one
// allocated. This one keeps what passes the pools in blocks of its own, kept
// for the next pairs, so a pile as big as one before allocates nothing.
class PooledDispatcher final : public btCollisionDispatcher {
public:
    explicit PooledDispatcher(btCollisionConfiguration* config);

    void* allocateCollisionAlgorithm(int size) override;
    void freeCollisionAlgorithm(void* ptr) override;
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;

private:
    static constexpr std::size_t BlockItems = 512;
    BlockPool _algorithms;
    BlockPool _manifolds;
};

}  // namespace platform::bullet
