#include "platform/core/SlabAllocator.h"

#include <algorithm>
#include <array>
#include <new>

namespace platform {

namespace {

constexpr std::size_t LineSize = 64;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderSanitizer = true;
#else
constexpr bool UnderSanitizer = false;
#endif
#else
constexpr bool UnderSanitizer = false;
#endif

}  // namespace

SlabAllocator::SlabAllocator(std::size_t slotSize, std::size_t slotsPerChunk, Mode mode)
    : _slotSize((std::max(slotSize, sizeof(FreeSlot)) + LineSize - 1) / LineSize * LineSize),
      _slotsPerChunk(slotsPerChunk ? slotsPerChunk : 1),
      _plainHeap(mode == Mode::PlainHeap || (mode == Mode::Default && UnderSanitizer)) {}

SlabAllocator::~SlabAllocator() {
    for (std::byte* chunk : _chunks) ::operator delete(chunk, std::align_val_t(LineSize));
}

void* SlabAllocator::Allocate() {
    std::lock_guard lock(_mutex);
    if (_plainHeap) {
        void* p = ::operator new(_slotSize, std::align_val_t(LineSize));
        ++_live;
        return p;
    }
    if (_free) {
        FreeSlot* slot = _free;
        _free = slot->next;
        ++_live;
        return slot;
    }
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

namespace {

constexpr std::size_t SizeStep = LineSize;
constexpr std::size_t SizeClasses = SmallSizeLimit / SizeStep;

// Never destroyed: objects of a static engine may outlive any other static.
SlabAllocator* SlabForSize(std::size_t size) {
    static auto* slabs = [] {
        auto* all = new std::array<SlabAllocator*, SizeClasses>();
        for (std::size_t i = 0; i < SizeClasses; ++i) {
            const std::size_t slot = (i + 1) * SizeStep;
            (*all)[i] = new SlabAllocator(slot, std::max<std::size_t>(16, 65536 / slot));
        }
        return all;
    }();
    if (size == 0) size = 1;
    const std::size_t index = (size + SizeStep - 1) / SizeStep - 1;
    return index < SizeClasses ? (*slabs)[index] : nullptr;
}

}  // namespace

void* AllocateBySize(std::size_t size) {
    if (SlabAllocator* slab = SlabForSize(size)) return slab->Allocate();
    return ::operator new(size);
}

void FreeBySize(void* p, std::size_t size) {
    if (!p) return;
    if (SlabAllocator* slab = SlabForSize(size)) {
        slab->Free(p);
    } else {
        ::operator delete(p, size);
    }
}

}  // namespace platform
