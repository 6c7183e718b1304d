#pragma once
#include <cstdint>

// Every benchmark program counts its heap allocations: operator new (all its
// forms), malloc, calloc, realloc and the aligned C allocators, and Bullet's
// allocations that our slabs serve. A benchmark reports them per iteration:
//   auto before = AllocationCounter::Count(); ...; AllocationCounter::Count() - before
namespace AllocationCounter {
std::uint64_t Count();
}
