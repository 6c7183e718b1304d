#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "platform/core/HeapTrim.h"
#include "platform/core/Sanitizer.h"

namespace {

long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

// Freed blocks between live ones stay resident under glibc until trimmed
// (with a fresh heap, as each test has its own process); a trim must hand
// them back, and say that it can.
TEST(HeapTrimTest, FreedPagesBetweenLiveBlocksLeaveTheResidentSize) {
#if defined(__GLIBC__)
    const bool canTrim = true;
#else
    const bool canTrim = false;
#endif
    EXPECT_EQ(platform::ReturnFreeHeapPages(), canTrim);
    if (!canTrim || platform::UnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's heap keeps freed memory on purpose";

    constexpr int Blocks = 512;
    constexpr std::size_t BlockBytes = 64 * 1024;  // under the size glibc maps on its own
    std::vector<void*> big, pins;
    for (int i = 0; i < Blocks; ++i) {
        big.push_back(std::malloc(BlockBytes));
        std::memset(big.back(), 1, BlockBytes);
        pins.push_back(std::malloc(32));  // keeps each freed block off the heap's top
    }
    const long full = ResidentKb();
    for (void* p : big) std::free(p);
    platform::ReturnFreeHeapPages();
    const long trimmed = ResidentKb();
    for (void* p : pins) std::free(p);
    EXPECT_LT(trimmed, full - 24 * 1024) << "of 32 MB freed, " << (full - trimmed) << " kB left the resident size";
}
