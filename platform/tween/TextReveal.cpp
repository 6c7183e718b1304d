/*
 * Builds the intermediate string of a text tween. Build measures the end text in visible
 * characters, turns progress into a number of revealed ones, copies those together with the tags,
 * and fills the rest from random characters or the starting text. Measuring and copying use the
 * same tag and code point helpers, so their counts agree. The only state carried between calls is
 * the caller's random seed.
 */
#include "platform/tween/TextReveal.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr std::string_view UpperChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view LowerChars = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view DigitChars = "0123456789";
constexpr std::string_view AllChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// Returns at least 1 even for a stray continuation byte, so the loops that step by it make
// progress.
std::size_t CodePointLength(std::string_view s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && IsContinuation(s[i + n])) ++n;
    return n;
}

// Length of the tag starting at i, or 0 when s[i] does not open a tag.
std::size_t TagLength(std::string_view s, std::size_t i) {
    // The caller must pass i inside the text.
    if (s[i] != '<') return 0;
    for (std::size_t j = i + 1; j < s.size(); ++j) {
        // A second '<' before any '>' makes the first one ordinary text.
        if (s[j] == '<') return 0;
        // "<b>" gives 3, while the empty "<>" gives 0 and counts as two visible characters.
        if (s[j] == '>') return j > i + 1 ? j - i + 1 : 0;
    }
    return 0;
}

std::uint32_t NextRandom(std::uint32_t& state) {
    // Zero is a fixed point of the shifts and xors below, so it would repeat forever.
    if (state == 0) state = 0x9E3779B9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

void AppendRandomCodePoint(std::string& out, std::string_view set, std::uint32_t& rng) {
    if (set.empty()) return;
    const std::size_t count = TextReveal::VisibleLength(set, false);
    // The set is not empty here, so count is at least 1 and the remainder is defined. The pick
    // counts characters, not bytes, so a custom set may hold multi-byte ones.
    std::size_t pick = NextRandom(rng) % count;
    for (std::size_t i = 0; i < set.size();) {
        const std::size_t len = CodePointLength(set, i);
        if (pick-- == 0) {
            out.append(set.substr(i, len));
            return;
        }
        i += len;
    }
}

std::string_view ScrambleSet(ScrambleMode mode, std::string_view custom) {
    switch (mode) {
    case ScrambleMode::None: return {};
    case ScrambleMode::All: return AllChars;
    case ScrambleMode::Uppercase: return UpperChars;
    case ScrambleMode::Lowercase: return LowerChars;
    case ScrambleMode::Numerals: return DigitChars;
    case ScrambleMode::Custom: return custom.empty() ? AllChars : custom;
    }
    return {};
}

}  // namespace

// "<b>Hi</b>" has length 2 with rich text and 9 without.
std::size_t TextReveal::VisibleLength(std::string_view text, bool richText) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (richText) {
            if (const std::size_t tag = TagLength(text, i)) {
                i += tag;
                continue;
            }
        }
        i += CodePointLength(text, i);
        ++count;
    }
    return count;
}

void TextReveal::Build(std::string& out, std::string_view from, std::string_view to, float progress, bool richText,
                       ScrambleMode mode, std::string_view scrambleChars, std::uint32_t& rngState) {
    // The text views must not point into out, since it is emptied before they are read.
    out.clear();
    const std::size_t total = VisibleLength(to, richText);
    const float p = std::clamp(progress, 0.0f, 1.0f);
    // Adding 0.5 rounds to the nearest count: 5 characters at progress 0.5 give 3.
    const auto shown = std::min(total, static_cast<std::size_t>(std::floor(p * static_cast<float>(total) + 0.5f)));

    // Revealed characters, plus every tag of the end text so that markup
    // opened by the revealed part is also closed.
    std::size_t count = 0;
    for (std::size_t i = 0; i < to.size();) {
        if (richText) {
            if (const std::size_t tag = TagLength(to, i)) {
                out.append(to.substr(i, tag));
                i += tag;
                continue;
            }
        }
        const std::size_t len = CodePointLength(to, i);
        if (count < shown) out.append(to.substr(i, len));
        ++count;
        i += len;
    }

    if (mode != ScrambleMode::None) {
        const std::string_view set = ScrambleSet(mode, scrambleChars);
        // One random character stands in for each hidden one, so the visible length stays at
        // total. They come after the end text's tags.
        for (std::size_t k = shown; k < total; ++k) AppendRandomCodePoint(out, set, rngState);
        return;
    }

    // The starting text shows through where the end text has not arrived yet.
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < from.size();) {
        std::size_t len = richText ? TagLength(from, i) : 0;
        const bool isTag = len > 0;
        if (!isTag) len = CodePointLength(from, i);
        // With "abc" turning into "XYZ" and one character shown, "a" is skipped and the result is
        // "Xbc".
        if (skipped >= shown) {
            out.append(from.substr(i));
            return;
        }
        if (!isTag) ++skipped;
        i += len;
    }
}

}  // namespace platform
