/*
 * Counts heap requests by standing in for the global allocation functions and raising one shared
 * atomic total. The operators end in the C allocators, so a request is counted at one layer: in
 * the C function where those are replaced, otherwise in the operator helpers. Releases are not
 * counted, so a caller subtracts two readings.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include "platform/physics/BulletMemory.h"

// The C allocators are replaced for the whole program (libraries included,
// so Bullet's and the standard library's own calls count too) and forward to
// glibc's. Under AddressSanitizer its interceptors own them: only operator
// new is counted there.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define GOBBLE_COUNT_C_ALLOCATORS 1
#else
#define GOBBLE_COUNT_C_ALLOCATORS 0
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#undef GOBBLE_COUNT_C_ALLOCATORS
// Clang reports the sanitizer through __has_feature, so the choice made above is undone here.
#define GOBBLE_COUNT_C_ALLOCATORS 0
#endif
#endif

namespace {
std::atomic<std::uint64_t> g_allocations{0};

// Relaxed order is enough: the total publishes no other data.
void Counted() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

#if GOBBLE_COUNT_C_ALLOCATORS
extern "C" {
// glibc's own entry points; calling malloc from the replacement below would recurse without end.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) noexcept {
    Counted();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
    Counted();
    return __libc_calloc(n, size);
}
// Each call counts as one, even when the block grows in place.
void* realloc(void* p, std::size_t size) noexcept {
    Counted();
    return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }
void* aligned_alloc(std::size_t align, std::size_t size) noexcept {
    Counted();
    return __libc_memalign(align, size);
}
void* memalign(std::size_t align, std::size_t size) noexcept {
    Counted();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) noexcept {
    // Errors are returned, not put in errno, and leave *out untouched. The alignment must be a
    // power of two: 24 & 23 is 16, so 24 is refused.
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    Counted();
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

namespace {
void* Allocate(std::size_t size) {
#if !GOBBLE_COUNT_C_ALLOCATORS
    Counted();  // else malloc counts it
#endif
    // malloc(0) may return null, which would be mistaken for exhaustion below.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
#if !GOBBLE_COUNT_C_ALLOCATORS
    Counted();
#endif
    std::size_t a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as aligned_alloc traditionally requires: 20 bytes
    // at 16 become 35 / 16 * 16 = 32.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace AllocationCounter {
// Pooled blocks bypass the counter above, so their own count is added.
std::uint64_t Count() { return g_allocations.load(std::memory_order_relaxed) + platform::bullet::PooledAllocations(); }
}  // namespace AllocationCounter

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
// Every form can end in free, because aligned blocks come from the C allocators too.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
