/*
 * Hands out fixed-size slots from large chunks, and keeps a set of shared allocators for small
 * blocks by size. Allocate takes the last freed slot first, then carves the current chunk, then
 * steps to the next chunk or makes one. Free threads the slot onto a list whose links lie inside
 * the free slots themselves. ReleaseEmptyChunks rebuilds that state around the chunks still in
 * use, and the BySize functions pick an allocator from the block's size alone.
 */
#include "platform/core/SlabAllocator.h"

#include <algorithm>
#include <array>
#include <functional>
#include <new>

#include "platform/core/Sanitizer.h"

namespace platform {

namespace {

constexpr std::size_t LineSize = 64;

}  // namespace

// Slots are rounded up to whole lines: 100 bytes become 128, and 0 becomes 64, since a free slot
// must at least hold its link.
SlabAllocator::SlabAllocator(std::size_t slotSize, std::size_t slotsPerChunk, Mode mode)
    : _slotSize((std::max(slotSize, sizeof(FreeSlot)) + LineSize - 1) / LineSize * LineSize),
      _slotsPerChunk(slotsPerChunk ? slotsPerChunk : 1),
      _plainHeap(mode == Mode::PlainHeap || (mode == Mode::Default && UnderAddressSanitizer)) {}

SlabAllocator::~SlabAllocator() {
    for (std::byte* chunk : _chunks) ::operator delete(chunk, std::align_val_t(LineSize));
}

void* SlabAllocator::Allocate() {
    std::lock_guard lock(_mutex);
    if (_plainHeap) {
        void* p = ::operator new(_slotSize, std::align_val_t(LineSize));
        // Counted only after the allocation succeeded, so a throw leaves the count right.
        ++_live;
        return p;
    }
    if (_free) {
        FreeSlot* slot = _free;
        _free = slot->next;
        ++_live;
        return slot;
    }
    // The next chunk may already exist, because Free starts over from chunk 0 without releasing
    // any.
    if (_chunk < _chunks.size() && _carved == _slotsPerChunk) {
        ++_chunk;
        _carved = 0;
    }
    if (_chunk == _chunks.size()) {
        _chunks.push_back(static_cast<std::byte*>(::operator new(_slotSize * _slotsPerChunk, std::align_val_t(LineSize))));
        _carved = 0;
    }
    void* p = _chunks[_chunk] + _carved * _slotSize;
    ++_carved;
    ++_live;
    return p;
}

void SlabAllocator::Free(void* slot) {
    if (!slot) return;
    std::lock_guard lock(_mutex);
    --_live;
    if (_plainHeap) {
        ::operator delete(slot, std::align_val_t(LineSize));
        return;
    }
    if (_live == 0) {
        // Everything is free: carve from the start again, in address order.
        _free = nullptr;
        // The free list is dropped as well: its links lie in slots that are about to be carved
        // again.
        _chunk = 0;
        _carved = 0;
        return;
    }
    auto* f = static_cast<FreeSlot*>(slot);
    f->next = _free;
    _free = f;
}

std::size_t SlabAllocator::LiveSlots() const {
    std::lock_guard lock(_mutex);
    return _live;
}

std::size_t SlabAllocator::ChunkCount() const {
    std::lock_guard lock(_mutex);
    return _chunks.size();
}

std::size_t SlabAllocator::ReleaseEmptyChunks() {
    std::lock_guard lock(_mutex);
    if (_plainHeap || _chunks.empty()) return 0;
    const std::size_t chunkBytes = _slotSize * _slotsPerChunk;
    // Chunks by address, to find the one a free slot lies in.
    std::vector<std::size_t> byAddress(_chunks.size());
    for (std::size_t i = 0; i < byAddress.size(); ++i) byAddress[i] = i;
    // std::less gives a total order even for pointers into separate allocations, which plain <
    // does not promise.
    std::sort(byAddress.begin(), byAddress.end(), [this](std::size_t a, std::size_t b) {
        return std::less<const std::byte*>()(_chunks[a], _chunks[b]);
    });
    auto chunkOf = [&](const void* slot) {
        // Finds the first chunk that starts above the slot; the one before it contains the slot.
        // With chunks at 1000 and 5000, a slot at 1640 yields 5000, then steps back to 1000.
        auto it = std::upper_bound(byAddress.begin(), byAddress.end(), static_cast<const std::byte*>(slot),
                                   [this](const std::byte* p, std::size_t c) { return std::less<const std::byte*>()(p, _chunks[c]); });
        return *(it - 1);
    };
    // Live slots per chunk: the carved ones minus the free ones. Chunks past
    // the one being carved have none carved yet.
    std::vector<std::size_t> live(_chunks.size(), 0);
    // With 16 slots per chunk, _chunk 1 and _carved 5, three chunks begin as 16, 5 and 0; two free
    // slots in the first make it 14.
    for (std::size_t i = 0; i < _chunks.size(); ++i)
        live[i] = i < _chunk ? _slotsPerChunk : (i == _chunk ? _carved : 0);
    std::vector<std::pair<FreeSlot*, std::size_t>> freeSlots;  // with their chunks
    for (FreeSlot* f = _free; f; f = f->next) {
        const std::size_t c = chunkOf(f);
        freeSlots.emplace_back(f, c);
        --live[c];
    }
    // Kept chunks count as fully carved from here on: the uncarved rest of
    // the one being carved joins the free slots.
    if (_chunk < _chunks.size() && live[_chunk] > 0) {
        for (std::size_t k = _carved; k < _slotsPerChunk; ++k)
            freeSlots.emplace_back(reinterpret_cast<FreeSlot*>(_chunks[_chunk] + k * _slotSize), _chunk);
    }
    std::vector<std::byte*> kept;
    std::size_t released = 0;
    for (std::size_t i = 0; i < _chunks.size(); ++i) {
        if (live[i] > 0) {
            kept.push_back(_chunks[i]);
        } else {
            ::operator delete(_chunks[i], std::align_val_t(LineSize));
            released += chunkBytes;
        }
    }
    // Only local lists have changed so far, so the allocator simply carries on as before.
    if (released == 0) return 0;
    // The free slots of kept chunks, lowest address first.
    std::erase_if(freeSlots, [&](const auto& f) { return live[f.second] == 0; });
    std::sort(freeSlots.begin(), freeSlots.end(),
              [](const auto& a, const auto& b) { return std::less<FreeSlot*>()(a.first, b.first); });
    _free = nullptr;
    // Going from the highest address down leaves the lowest at the head of the list.
    for (auto it = freeSlots.rbegin(); it != freeSlots.rend(); ++it) {
        it->first->next = _free;
        _free = it->first;
    }
    _chunks = std::move(kept);
    if (_chunks.empty()) {
        _chunk = 0;
        _carved = 0;
    } else {
        // Marks the last kept chunk as fully carved, so once the free list is used up Allocate
        // steps past it and makes a new chunk.
        _chunk = _chunks.size() - 1;
        _carved = _slotsPerChunk;
    }
    return released;
}

namespace {

constexpr std::size_t SizeStep = LineSize;
constexpr std::size_t SizeClasses = SmallSizeLimit / SizeStep;

struct SharedSlabs {
    // Guards only the list; each slab has its own lock.
    std::mutex mutex;
    std::vector<SlabAllocator*> slabs;
};

SharedSlabs& Shared() {
    static auto* shared = new SharedSlabs();  // never destroyed, as the slabs are not
    return *shared;
}

// Never destroyed: objects of a static engine may outlive any other static.
SlabAllocator* SlabForSize(std::size_t size) {
    static auto* slabs = [] {
        auto* all = new std::array<SlabAllocator*, SizeClasses>();
        // Slots run from 64 to 2048 bytes in chunks of about 64 KiB: 1024 slots of the smallest
        // size, 32 of the largest.
        for (std::size_t i = 0; i < SizeClasses; ++i) {
            const std::size_t slot = (i + 1) * SizeStep;
            (*all)[i] = RegisterSharedSlab(new SlabAllocator(slot, std::max<std::size_t>(16, 65536 / slot)));
        }
        return all;
    }();
    // Size 0 would wrap the index below around to a huge value.
    if (size == 0) size = 1;
    // Sizes 1 to 64 give index 0, 65 gives 1, 2048 gives 31; 2049 gives 32, which is past the end
    // and means the heap.
    const std::size_t index = (size + SizeStep - 1) / SizeStep - 1;
    return index < SizeClasses ? (*slabs)[index] : nullptr;
}

}  // namespace

SlabAllocator* RegisterSharedSlab(SlabAllocator* slab) {
    std::lock_guard lock(Shared().mutex);
    Shared().slabs.push_back(slab);
    return slab;
}

void* AllocateBySize(std::size_t size) {
    if (SlabAllocator* slab = SlabForSize(size)) return slab->Allocate();
    return ::operator new(size);
}

std::size_t ReleaseEmptySlabChunks() {
    // Called before taking the lock, because the first use registers slabs and takes that same
    // mutex.
    SlabForSize(1);  // the sizes' slabs are listed when first used
    std::vector<SlabAllocator*> slabs;
    {
        std::lock_guard lock(Shared().mutex);
        // Copied so that the list is not locked while the slabs are being worked on.
        slabs = Shared().slabs;
    }
    std::size_t released = 0;
    for (SlabAllocator* slab : slabs) released += slab->ReleaseEmptyChunks();
    return released;
}

void FreeBySize(void* p, std::size_t size) {
    if (!p) return;
    // The size must lead to the same slab as in AllocateBySize, or the slot would join the free
    // list of another size.
    if (SlabAllocator* slab = SlabForSize(size)) {
        slab->Free(p);
    } else {
        ::operator delete(p, size);
    }
}

}  // namespace platform
