#include <gtest/gtest.h>

#include "platform/render/Font.h"
#include "platform/render/PngWriter.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace platform;

TEST(FontTest, TheDefaultFontIsFoundAndBakesAtTheRequestedSize) {
    Font& f = *Font::Default();
    ASSERT_TRUE(f.IsValid()) << "install fonts-dejavu-core";
    EXPECT_NE(f.GetPath().find("DejaVu"), std::string::npos);
    const Glyph& small = f.GetGlyph(U'H', 16);
    const Glyph& big = f.GetGlyph(U'H', 64);
    // Baked per size: sharp, not stretched (the field's margin aside).
    EXPECT_NEAR((big.size.y - 2 * big.padding) / (small.size.y - 2 * small.padding), 4.0f, 0.5f);
    EXPECT_GT(f.MeasureLine(U"Lv. 12", 48), f.MeasureLine(U"Lv. 1", 48));
}

// Glyphs are distance fields: across an 'I' the value climbs from nothing at
// the margin through a ramp outside the ink (where outlines are cut) to more
// than half inside it, so any edge between can be drawn antialiased.
TEST(FontTest, GlyphsAreDistanceFieldsWithRoomForAnOutline) {
    Font& f = *Font::Default();
    ASSERT_TRUE(f.IsValid());
    const Glyph& g = f.GetGlyph(U'I', 60);
    ASSERT_GT(g.padding, 0.0f);
    ASSERT_GE(f.MaxOutline(60), 60 * 0.08f) << "the HUD's outline fits in the margin";
    const auto& px = f.Atlas()->Pixels();
    const int size = f.Atlas()->Width();
    const int x0 = static_cast<int>(std::lround(g.uvMin.x * size));
    const int row = static_cast<int>(std::lround((1.0f - 0.5f * (g.uvMin.y + g.uvMax.y)) * size));
    const int w = static_cast<int>(g.size.x);
    std::vector<int> line;
    for (int x = x0; x < x0 + w / 2; ++x) line.push_back(px[static_cast<std::size_t>(row * size + x)]);
    EXPECT_LT(line.front(), 16);
    EXPECT_GT(line.back(), 128);
    int ramp = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        EXPECT_GE(line[i], line[i - 1]) << "the field rises toward the ink";
        if (line[i] > 8 && line[i] < 120) ++ramp;
    }
    EXPECT_GE(ramp, static_cast<int>(g.padding) / 2) << "a coverage bitmap would jump from 0 at the ink";
    // An outline is a lower cut, never below the field's floor.
    EXPECT_LT(Font::EdgeFor(4, 60), 0.5f);
    EXPECT_GT(Font::EdgeFor(1000, 60), 0.0f);
    EXPECT_FLOAT_EQ(Font::EdgeFor(0, 60), 0.5f);
}

TEST(FontTest, Utf8DecodingSurvivesBadInput) {
    // The literal is split because a hex escape swallows every hex digit after it: unsplit, the b
    // would join \xA9. The bytes C3 A9 give 3 * 64 + 41 = 233, which is U+00E9.
    EXPECT_EQ(Font::DecodeUtf8("a\xC3\xA9" "b"), U"a\u00E9b");
    EXPECT_EQ(Font::DecodeUtf8("\xE2\x82\xAC"), U"\u20AC");
    EXPECT_EQ(Font::DecodeUtf8("x\xC3"), U"x\uFFFD");  // cut off
    // FF can't begin a sequence, so it alone is replaced and decoding resumes at the next byte.
    EXPECT_EQ(Font::DecodeUtf8("\xFF" "a"), U"\uFFFDa");
}

TEST(TextLayoutTest, WrapsAtTheWidthAndAligns) {
    Font& f = *Font::Default();
    ASSERT_TRUE(f.IsValid());
    const float w = f.MeasureLine(U"Max Upgraded", 40);
    const TextBlock one = TextLayout::Layout(f, "Max Upgraded", 40, {0, 0}, {w + 5, 200}, TextAnchor::MiddleCenter, true);
    EXPECT_EQ(one.lineCount, 1);
    const TextBlock two = TextLayout::Layout(f, "Max Upgraded", 40, {0, 0}, {w * 0.7f, 200}, TextAnchor::UpperLeft, true);
    EXPECT_EQ(two.lineCount, 2);
    EXPECT_EQ(TextLayout::Layout(f, "a\nb\nc", 40, {0, 0}, {10, 10}, TextAnchor::UpperLeft, false).lineCount, 3);

    // Centred text sits symmetrically in its box; right-aligned ends at the edge.
    const TextBlock c = TextLayout::Layout(f, "HUD", 40, {0, 0}, {400, 100}, TextAnchor::MiddleCenter, false);
    float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const GlyphQuad& q : c.quads) {
        lo = std::min(lo, q.min.x);
        hi = std::max(hi, q.max.x);
        bottom = std::min(bottom, q.min.y);
        top = std::max(top, q.max.y);
    }
    EXPECT_NEAR(lo, 400 - hi, 4.0f);
    EXPECT_NEAR(bottom, 100 - top, 8.0f);
    const TextBlock r = TextLayout::Layout(f, "HUD", 40, {0, 0}, {400, 100}, TextAnchor::MiddleRight, false);
    EXPECT_NEAR(r.quads.back().max.x - r.quads.back().padding, 400.0f, 4.0f);

    const int fit = TextLayout::BestFitSize(f, "A long level name", 10, 80, {200, 60}, false);
    EXPECT_LE(f.MeasureLine(U"A long level name", fit), 200.0f);
    EXPECT_GT(f.MeasureLine(U"A long level name", fit + 1), 200.0f);
    EXPECT_EQ(TextLayout::BestFitSize(f, "Hi", 10, 80, {2000, 2000}, false), 80);
}

// A block laid out again keeps its room but none of the last text: each
// layout matches one done from nothing (on a new thread, whose buffers are new).
TEST(TextLayoutTest, ALayoutIntoAUsedBlockMatchesAFreshOne) {
    Font& f = *Font::Default();
    ASSERT_TRUE(f.IsValid());
    const float w = f.MeasureLine(U"Max Upgraded", 40);
    struct Case {
        const char* text;
        bool wrap;
    };
    // Longer, shorter, wrapped over more lines, then fewer: stale lines or quads would show.
    const Case cases[] = {{"Max Upgraded\nNext level\n+12", false}, {"+3", false}, {"Max Upgraded Max Upgraded", true},
                          {"Max", true},                           {"", false},   {"a\nb", false}};
    TextBlock reused;
    for (const Case& c : cases) {
        TextLayout::Layout(f, c.text, 40, {0, 0}, {w * 0.7f, 200}, TextAnchor::UpperLeft, c.wrap, reused);
        TextBlock fresh;
        std::thread([&] { fresh = TextLayout::Layout(f, c.text, 40, {0, 0}, {w * 0.7f, 200}, TextAnchor::UpperLeft, c.wrap); })
            .join();
        EXPECT_EQ(reused.lineCount, fresh.lineCount) << c.text;
        EXPECT_EQ(reused.size, fresh.size) << c.text;
        ASSERT_EQ(reused.quads.size(), fresh.quads.size()) << c.text;
        for (std::size_t i = 0; i < fresh.quads.size(); ++i) EXPECT_EQ(reused.quads[i].min, fresh.quads[i].min) << c.text;
    }
}

TEST(PngWriterTest, WritesAPngOrSaysWhyNot) {
    const std::string path = (std::filesystem::temp_directory_path() / "gobble_png_test.png").string();
    // Four bytes for each of 3 x 2 pixels, 24 in all; the empty buffer below is too short for that
    // size and must give an error.
    std::vector<std::uint8_t> px(4 * 3 * 2, 200);
    EXPECT_EQ(PngWriter::Write(path, 3, 2, px), "");
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file starts with a non-text byte, so the letters are read from the second one.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::remove(path.c_str());
    EXPECT_NE(PngWriter::Write("/nonexistent-dir/x.png", 3, 2, px), "");
    EXPECT_NE(PngWriter::Write(path, 3, 2, {}), "");
}

TEST(UiTextTest, RichTextTagsAreNotDrawn) {
    EXPECT_EQ(platform::Text::StripTags("<b>Lv.</b> <color=#ff0000>3</color>"), "Lv. 3");
    EXPECT_EQ(platform::Text::StripTags("<size=40>+17%</size> Speed"), "+17% Speed");
    // Not markup: kept as typed.
    EXPECT_EQ(platform::Text::StripTags("a < b > c"), "a < b > c");
    EXPECT_EQ(platform::Text::StripTags("<unknown>x"), "<unknown>x");
    EXPECT_EQ(platform::Text::StripTags("open <b"), "open <b");
}
