#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tween/TweenTypes.h"

namespace platform {

// The text a text tween shows part-way: the first characters of the end text,
// followed by the rest of the starting text or by scrambled characters.
// Characters are UTF-8 code points; with rich text on, markup tags such as
// <b> or <color=#f00> count as no characters and are always written whole, so
// a half-typed text never shows half a tag.
class TextReveal {
public:
    // Visible characters of `text` (tags excluded when `richText`).
    static std::size_t VisibleLength(std::string_view text, bool richText);

    // Writes into `out` (reusing its capacity) the text at `progress` (0..1,
    // clamped) of the way from `from` to `to`. `rngState` drives scrambling and
    // is advanced; any non-zero seed works.
    static void Build(std::string& out, std::string_view from, std::string_view to, float progress, bool richText,
                      ScrambleMode mode, std::string_view scrambleChars, std::uint32_t& rngState);
};

}  // namespace platform
