#pragma once
#include <cstdint>

// Every benchmark program links a counting global operator new, so a
// benchmark can report heap allocations per iteration:
//   auto before = AllocationCounter::Count(); ...; AllocationCounter::Count() - before
namespace AllocationCounter {
std::uint64_t Count();
}
