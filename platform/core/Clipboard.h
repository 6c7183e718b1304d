#pragma once
#include <string>
#include <string_view>

namespace platform {

// The system clipboard, as far as the game needs it: put text on it, read it
// back. A window backend supplies the real one and makes it current; headless
// runs and tests use an in-memory clipboard (MemoryClipboard), which is also
// what the static accessors fall back to when nothing is current.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual void SetText(std::string_view text) = 0;
    // Empty when the clipboard holds no text.
    virtual std::string GetText() const = 0;

    // Non-owning; nullptr returns to the process-wide in-memory clipboard.
    static void SetCurrent(Clipboard* clipboard);
    static Clipboard& Current();
};

}  // namespace platform
