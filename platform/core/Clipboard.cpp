/*
 * Hands out the process's current clipboard through a raw pointer, or one shared in-memory
 * clipboard, built on first use, when none is set.
 */
#include "platform/core/Clipboard.h"

#include "platform/core/MemoryClipboard.h"

namespace platform {

namespace {
Clipboard* g_current = nullptr;

Clipboard& Fallback() {
    static MemoryClipboard clipboard;
    return clipboard;
}
}  // namespace

void Clipboard::SetCurrent(Clipboard* clipboard) { g_current = clipboard; }

Clipboard& Clipboard::Current() { return g_current != nullptr ? *g_current : Fallback(); }

}  // namespace platform
