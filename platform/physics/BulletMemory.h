#pragma once
#include <cstdint>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>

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

}  // namespace platform::bullet
