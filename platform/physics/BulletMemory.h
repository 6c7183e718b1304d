#pragma once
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

// Bullet's dispatcher takes pair algorithms from a pool of fixed size (4096)
// and, past it, from the allocator one by one: a late game's pile has more
// than twice that many pairs, and every new one allocated. This one keeps
// what passes the pool in blocks of its own, kept for the next pairs, so a
// pile as big as one before allocates nothing.
class PooledDispatcher final : public btCollisionDispatcher {
public:
    explicit PooledDispatcher(btCollisionConfiguration* config);
    ~PooledDispatcher() override;

    void* allocateCollisionAlgorithm(int size) override;
    void freeCollisionAlgorithm(void* ptr) override;

private:
    static constexpr int BlockItems = 512;
    std::size_t _itemSize;
    void* _free = nullptr;        // spare items, each holding the next
    std::vector<void*> _blocks;
};

}  // namespace platform::bullet
