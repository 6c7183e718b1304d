#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace platform {

// Fixed-size slots carved from large chunks, handed out in address order.
//
// Objects created one after another (the parts of a prefab, a level's worth
// of figures) end up side by side, so a system that walks them in creation
// order streams through memory instead of hopping across the heap. Freed
// slots are reused last-freed first, so what replaces a destroyed crowd takes
// its slots, still side by side; once every slot is free again (the last
// engine gone) the allocator starts over from the first chunk, in address
// order. Chunks are kept for reuse until ReleaseEmptyChunks gives back the
// ones that hold no live slot.
//
// Under AddressSanitizer every slot is a plain heap allocation by default, so
// use after free and overruns are still caught.
class SlabAllocator {
public:
    enum class Mode { Default, Slab, PlainHeap };
    SlabAllocator(std::size_t slotSize, std::size_t slotsPerChunk, Mode mode = Mode::Default);
    SlabAllocator(const SlabAllocator&) = delete;
    SlabAllocator& operator=(const SlabAllocator&) = delete;
    ~SlabAllocator();

    // A slot of slotSize bytes, aligned for any ordinary object (and to a
    // cache line). Throws std::bad_alloc like operator new.
    void* Allocate();
    void Free(void* slot);

    std::size_t SlotSize() const { return _slotSize; }
    std::size_t LiveSlots() const;
    std::size_t ChunkCount() const;
    // Frees every chunk without a live slot and threads the free slots left
    // in address order again, so the next objects made sit side by side.
    // Returns the bytes given back.
    std::size_t ReleaseEmptyChunks();

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    std::size_t _slotSize;
    std::size_t _slotsPerChunk;
    bool _plainHeap;
    mutable std::mutex _mutex;  // objects may be made on loader threads
    std::vector<std::byte*> _chunks;
    std::size_t _chunk = 0;   // chunk being carved
    std::size_t _carved = 0;  // slots carved from it
    FreeSlot* _free = nullptr;
    std::size_t _live = 0;
};

// Slabs by size, in steps of a cache line up to SmallSizeLimit bytes; larger
// blocks come from the heap. Components and the small per-object arrays of hot
// systems (an animator's bones) use these, so a crowd's pieces of one size sit
// together in creation order. FreeBySize must get the size that was allocated.
inline constexpr std::size_t SmallSizeLimit = 2048;
void* AllocateBySize(std::size_t size);
void FreeBySize(void* p, std::size_t size);
// ReleaseEmptyChunks over every shared slab (each size's, each SlabOf type's),
// and the bytes given back in all.
std::size_t ReleaseEmptySlabChunks();
// Lists a never-destroyed slab among those ReleaseEmptySlabChunks goes over.
SlabAllocator* RegisterSharedSlab(SlabAllocator* slab);

// A standard allocator over AllocateBySize, for containers whose blocks are
// walked every frame.
template <class T>
struct SmallAllocator {
    using value_type = T;
    SmallAllocator() = default;
    template <class U>
    SmallAllocator(const SmallAllocator<U>&) {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= 64, "slab slots are aligned to a cache line");
        return static_cast<T*>(AllocateBySize(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) { FreeBySize(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const SmallAllocator<U>&) const {
        return true;
    }
};

// One slab per type, for objects we own but whose classes are not ours
// (the physics library's bodies, say): MakeSlab<T>(args...) builds a T in its
// type's slab and the pointer puts it back there. Never destroyed, like the
// objects that may outlive other statics.
template <class T>
SlabAllocator& SlabOf() {
    static auto* slab = RegisterSharedSlab(new SlabAllocator(sizeof(T), 128));
    return *slab;
}

template <class T>
struct SlabDelete {
    void operator()(T* p) const {
        if (!p) return;
        p->~T();
        SlabOf<T>().Free(p);
    }
};

template <class T>
using SlabPtr = std::unique_ptr<T, SlabDelete<T>>;

template <class T, class... Args>
SlabPtr<T> MakeSlab(Args&&... args) {
    static_assert(alignof(T) <= 64, "slab slots are aligned to a cache line");
    void* memory = SlabOf<T>().Allocate();
    try {
        return SlabPtr<T>(::new (memory) T(std::forward<Args>(args)...));
    } catch (...) {
        SlabOf<T>().Free(memory);
        throw;
    }
}

}  // namespace platform
