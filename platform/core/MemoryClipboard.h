#pragma once
#include <string>

#include "platform/core/Clipboard.h"

namespace platform {

// Clipboard kept in memory: headless runs and tests.
class MemoryClipboard final : public Clipboard {
public:
    void SetText(std::string_view text) override { _text.assign(text); }
    std::string GetText() const override { return _text; }

private:
    std::string _text;
};

}  // namespace platform
