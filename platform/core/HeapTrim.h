#pragma once

namespace platform {

// Hands the heap's free pages back to the system, so that memory freed after
// a peak leaves the resident size too. Where the C library cannot (a
// WebAssembly heap never shrinks), it does nothing and returns false.
bool ReturnFreeHeapPages();

}  // namespace platform
