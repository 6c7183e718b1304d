#include <gtest/gtest.h>

#include <algorithm>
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

TEST(SlabAllocatorTest, ReleasingEmptyChunksKeepsLiveSlotsAndHandsTheRestOutInAddressOrder) {
    SlabAllocator slab(100, 4, SlabAllocator::Mode::Slab);
    std::vector<void*> slots;
    for (int i = 0; i < 14; ++i) slots.push_back(slab.Allocate());  // chunks 0-2 full, 3 half carved
    EXPECT_EQ(slab.ChunkCount(), 4u);
    // Nothing empty: nothing changes, the last freed slot still comes first.
    slab.Free(slots[9]);
    EXPECT_EQ(slab.ReleaseEmptyChunks(), 0u);
    EXPECT_EQ(slab.Allocate(), slots[9]);

    // Chunk 1 emptied in a scattered order; chunk 2 and the one being carved
    // each keep a live slot.
    for (int i : {6, 4, 7, 5, 9, 13}) slab.Free(slots[static_cast<std::size_t>(i)]);
    EXPECT_EQ(slab.ReleaseEmptyChunks(), 4u * 128u);
    EXPECT_EQ(slab.ChunkCount(), 3u);
    EXPECT_EQ(slab.LiveSlots(), 8u);

    // Free slots of kept chunks, lowest first: 9, then the carving chunk's 13
    // and its two never carved, then a new chunk.
    const std::uintptr_t chunk3 = Address(slots[12]);
    std::vector<std::uintptr_t> next;
    for (int i = 0; i < 5; ++i) next.push_back(Address(slab.Allocate()));
    std::vector<std::uintptr_t> expected{Address(slots[9]), chunk3 + 128, chunk3 + 256, chunk3 + 384};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(std::vector<std::uintptr_t>(next.begin(), next.begin() + 4), expected);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i >= 4 && i <= 7) continue;  // released with their chunk
        EXPECT_NE(next[4], Address(slots[i])) << i;
    }
    EXPECT_EQ(slab.ChunkCount(), 4u);
}

TEST(SlabAllocatorTest, ReleasingWhenAllAreFreeDropsEveryChunkAndStartsAfresh) {
    SlabAllocator slab(64, 4, SlabAllocator::Mode::Slab);
    std::vector<void*> slots;
    for (int i = 0; i < 6; ++i) slots.push_back(slab.Allocate());
    for (void* p : slots) slab.Free(p);
    EXPECT_EQ(slab.ReleaseEmptyChunks(), 2u * 4u * 64u);
    EXPECT_EQ(slab.ChunkCount(), 0u);
    EXPECT_EQ(slab.ReleaseEmptyChunks(), 0u);
    void* a = slab.Allocate();
    void* b = slab.Allocate();
    EXPECT_EQ(Address(b) - Address(a), 64u);
    EXPECT_EQ(slab.ChunkCount(), 1u);
    slab.Free(a);
    slab.Free(b);
}
