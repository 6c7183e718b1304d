/*
 * Checks that text goes to whichever clipboard is current, and that setting null brings back the
 * built-in one with the text it held before.
 */
#include <gtest/gtest.h>

#include "platform/core/Clipboard.h"
#include "platform/core/MemoryClipboard.h"

using platform::Clipboard;
using platform::MemoryClipboard;

namespace {

TEST(ClipboardTest, CurrentClipboardTakesTheTextAndFallsBackToMemory) {
    Clipboard::Current().SetText("fallback");
    EXPECT_EQ(Clipboard::Current().GetText(), "fallback");

    MemoryClipboard window;
    Clipboard::SetCurrent(&window);
    Clipboard::Current().SetText("level 12");
    EXPECT_EQ(window.GetText(), "level 12");
    // Must come before window goes out of scope, since the current clipboard is a plain pointer to
    // it.
    Clipboard::SetCurrent(nullptr);
    EXPECT_EQ(Clipboard::Current().GetText(), "fallback");
}

}  // namespace
