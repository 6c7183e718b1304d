/*
 * Checks the text a reveal shows at a given progress, through a helper that builds one string per
 * call. Progress counts visible characters, not bytes: markup tags add no length when rich text is
 * on, and the part not yet revealed can show the old text or scramble characters.
 */
#include <gtest/gtest.h>

#include "platform/tween/TextReveal.h"

namespace platform::test {
namespace {

std::string Reveal(std::string_view from, std::string_view to, float progress, bool richText = true,
                   ScrambleMode mode = ScrambleMode::None, std::string_view chars = {}) {
    std::string out;
    // Starting from the same value on each call makes one case independent of those before it.
    std::uint32_t rng = 1;
    TextReveal::Build(out, from, to, progress, richText, mode, chars, rng);
    return out;
}

TEST(TextReveal, RevealsCharactersInProportion) {
    struct Case {
        std::string_view from;
        std::string_view to;
        float progress;
        bool richText;
        std::string_view expected;
    };
    // "Hello" at 0.4 shows 5 * 0.4 = 2 characters. The bold text has 8 visible characters, so 0.25
    // shows 2; with tags counted as text it has 15, and 3.75 comes out as 4.
    const Case cases[] = {
        {"", "Hello", 0.0f, true, ""},
        {"", "Hello", 0.4f, true, "He"},
        {"", "Hello", 1.0f, true, "Hello"},
        {"", "Hello", 1.3f, true, "Hello"},  // eased overshoot is clamped
        {"abcdefgh", "Hello", 0.4f, true, "Hecdefgh"},  // the old text shows through
        {"", "<b>Bold</b> end", 0.25f, true, "<b>Bo</b>"},  // tags whole, markup closed
        {"", "<b>Bold</b> end", 0.25f, false, "<b>B"},  // without rich text a tag is text
        {"", "a<b", 1.0f, true, "a<b"},  // an unclosed '<' is a character
        {"", "héllo", 0.4f, true, "hé"},  // UTF-8 is never split
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Reveal(c.from, c.to, c.progress, c.richText), c.expected)
            << "'" << c.from << "' -> '" << c.to << "' at " << c.progress;
    }
}

TEST(TextReveal, ScramblingFillsTheRestWithCharactersOfTheSet) {
    const std::string numerals = Reveal("", "Hello", 0.4f, true, ScrambleMode::Numerals);
    ASSERT_EQ(numerals.size(), 5u);
    EXPECT_EQ(numerals.substr(0, 2), "He");
    EXPECT_EQ(numerals.find_first_not_of("0123456789", 2), std::string::npos) << numerals;

    const std::string custom = Reveal("", "abcd", 0.0f, true, ScrambleMode::Custom, "é");
    // The set holds one two-byte character, so filling by bytes would break it.
    EXPECT_EQ(custom, "éééé");
}

TEST(TextReveal, VisibleLengthSkipsTags) {
    EXPECT_EQ(TextReveal::VisibleLength("<color=#f00>red</color>!", true), 4u);
    EXPECT_EQ(TextReveal::VisibleLength("<i>", false), 3u);
}

}  // namespace
}  // namespace platform::test
