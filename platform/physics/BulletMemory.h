#pragma once
#include <cstdint>

namespace platform::bullet {

// Bullet's allocations (btAlignedAlloc: its bodies, shapes, manifolds, pair
// arrays) are served from our size-class slabs, so a level's physics sits
// with its objects and a quiet frame's churn reuses freed slots instead of
// reaching the heap. Installed once, before the first Bullet object exists.
void InstallAllocator();

// Bullet allocations served from a slab so far (a heap allocation counter
// does not see them; larger blocks go to the heap, where it does).
std::uint64_t PooledAllocations();

}  // namespace platform::bullet
