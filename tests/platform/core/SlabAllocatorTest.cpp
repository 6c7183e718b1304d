#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/core/SlabAllocator.h"

using platform::SlabAllocator;

namespace {
std::uintptr_t Address(void* p) { return reinterpret_cast<std::uintptr_t>(p); }
}  // namespace

TEST(SlabAllocatorTest, SlotsComeInAddressOrderAcrossChunksAndAreReusedUntilAllAreFree) {
    SlabAllocator slab(100, 4, SlabAllocator::Mode::Slab);
    EXPECT_EQ(slab.SlotSize(), 128u);  // rounded up to whole cache lines
    std::vector<void*> slots;
    for (int i = 0; i < 10; ++i) slots.push_back(slab.Allocate());  // three chunks
    for (void* p : slots) EXPECT_EQ(Address(p) % 64, 0u);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(Address(slots[i]) - Address(slots[i - 1]), 128u);
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    EXPECT_EQ(slab.LiveSlots(), 10u);

    // A freed slot is the next one handed out.
    slab.Free(slots[6]);
    EXPECT_EQ(slab.Allocate(), slots[6]);
    slab.Free(nullptr);
    EXPECT_EQ(slab.LiveSlots(), 10u);

    // Once all are free, carving starts again at the first chunk, in order.
    for (void* p : slots) slab.Free(p);
    EXPECT_EQ(slab.LiveSlots(), 0u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(slab.Allocate(), slots[static_cast<std::size_t>(i)]) << i;
    for (void* p : slots) slab.Free(p);
}

TEST(SlabAllocatorTest, PlainHeapModeStillCounts) {
    SlabAllocator heap(40, 8, SlabAllocator::Mode::PlainHeap);
    void* a = heap.Allocate();
    void* b = heap.Allocate();
    EXPECT_NE(a, b);
    EXPECT_EQ(heap.LiveSlots(), 2u);
    heap.Free(a);
    heap.Free(b);
    EXPECT_EQ(heap.LiveSlots(), 0u);
}
