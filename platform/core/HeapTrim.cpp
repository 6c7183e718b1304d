#include "platform/core/HeapTrim.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

bool ReturnFreeHeapPages() {
#if defined(__GLIBC__)
    // Also the free pages between live blocks, not only the heap's top.
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

}  // namespace platform
