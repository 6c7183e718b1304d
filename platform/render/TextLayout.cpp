/*
 * Turns UTF-8 text into positioned glyph quads in a y-up pixel rectangle. Layout decodes the text,
 * has BreakInto split it into lines, then walks each line with a pen that adds advances and
 * kerning. BestFitSize repeats the breaking and measuring at several sizes to choose one. The
 * Layout that fills a caller's block works in per-thread buffers, which the next layout on that
 * thread overwrites.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <span>

namespace platform {

namespace {

// Breaks text into the front of `lines`, reusing the strings already there
// (their room stays from one layout to the next); returns how many lines.
std::size_t BreakInto(Font& font, std::u32string_view text, int pixelSize, float width, bool wrap,
                      std::vector<std::u32string>& lines, std::u32string& candidate) {
    std::size_t count = 0;
    // Looks the line up afresh on each call, because count moves on and emplace_back may move the
    // strings.
    auto current = [&]() -> std::u32string& {
        if (count == lines.size()) lines.emplace_back();
        return lines[count];
    };
    current().clear();
    auto flush = [&] {
        ++count;
        current().clear();
    };
    size_t i = 0;
    while (i <= text.size()) {
        // The loop runs one step past the last character so that the line in progress is counted
        // too: empty text gives one line, and "a\n" gives two.
        if (i == text.size()) {
            ++count;
            break;
        }
        const char32_t c = text[i];
        if (c == U'\n') {
            flush();
            ++i;
            continue;
        }
        if (!wrap) {
            current().push_back(c);
            ++i;
            continue;
        }
        // Take the next word together with the spaces in front of it.
        size_t j = i;
        while (j < text.size() && text[j] == U' ') ++j;
        while (j < text.size() && text[j] != U' ' && text[j] != U'\n') ++j;
        candidate.assign(current());
        candidate.append(text.substr(i, j - i));
        // An empty line takes its word whatever the width, so a word wider than the rectangle
        // overflows instead of being split. With room for "aa bb" but not "aa bb cc", the second
        // line becomes "cc".
        if (!current().empty() && font.MeasureLine(candidate, pixelSize) > width) {
            flush();
            size_t k = i;
            while (k < j && text[k] == U' ') ++k;  // a wrapped line starts at its word
            current().assign(text.substr(k, j - k));
        } else {
            // Swapping keeps the room of both strings for the next word.
            current().swap(candidate);
        }
        i = j;
    }
    return count;
}

// One thread's buffers for laying out, kept between layouts.
struct Scratch {
    std::u32string text, candidate;
    std::vector<std::u32string> lines;
};
Scratch& LayoutScratch() {
    thread_local Scratch scratch;
    return scratch;
}

}  // namespace

std::vector<std::u32string> TextLayout::BreakLines(Font& font, std::u32string_view text, int pixelSize, float width,
                                                   bool wrap) {
    std::vector<std::u32string> lines;
    std::u32string candidate;
    lines.resize(BreakInto(font, text, pixelSize, width, wrap, lines, candidate));
    return lines;
}

TextBlock TextLayout::Layout(Font& font, std::string_view utf8, int pixelSize, glm::vec2 rectMin, glm::vec2 rectMax,
                             TextAnchor anchor, bool wrap) {
    TextBlock block;
    Layout(font, utf8, pixelSize, rectMin, rectMax, anchor, wrap, block);
    return block;
}

void TextLayout::Layout(Font& font, std::string_view utf8, int pixelSize, glm::vec2 rectMin, glm::vec2 rectMax,
                        TextAnchor anchor, bool wrap, TextBlock& block) {
    // Emptied before the size check, so a pixel size of zero or less leaves an empty block and not
    // the previous text's quads.
    block.quads.clear();
    block.size = glm::vec2(0.0f);
    block.lineCount = 0;
    if (pixelSize <= 0) return;
    Scratch& scratch = LayoutScratch();
    Font::DecodeUtf8(utf8, scratch.text);
    const float rectW = rectMax.x - rectMin.x;
    const std::size_t lineCount = BreakInto(font, scratch.text, pixelSize, rectW, wrap, scratch.lines, scratch.candidate);
    // Strings past lineCount may be left over from a longer text, so only the front is viewed.
    const std::span<const std::u32string> lines(scratch.lines.data(), lineCount);
    const float lineH = font.LineHeight(pixelSize);
    const float ascent = font.Ascent(pixelSize);
    const float descent = font.Descent(pixelSize);
    // Full line steps between baselines, plus one ascent-to-descent span. With a line height of
    // 20, ascent 15 and descent -4, three lines give 40 + 19 = 59. BreakInto returns at least one
    // line, so the subtraction cannot wrap round.
    const float blockH = lineH * static_cast<float>(lines.size() - 1) + (ascent - descent);
    block.lineCount = static_cast<int>(lines.size());

    // Relies on TextAnchor listing its values in rows of three: LowerCenter is 7, so column 1 and
    // row 2.
    const int col = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(anchor) / 3;  // 0 upper, 1 middle, 2 lower
    float top = rectMax.y;
    if (row == 1) top = 0.5f * (rectMin.y + rectMax.y) + 0.5f * blockH;
    if (row == 2) top = rectMin.y + blockH;

    float widest = 0.0f;
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::u32string& line = lines[l];
        const float w = font.MeasureLine(line, pixelSize);
        widest = std::max(widest, w);
        float x = rectMin.x;
        if (col == 1) x = 0.5f * (rectMin.x + rectMax.x - w);
        if (col == 2) x = rectMax.x - w;
        // Each line is aligned by its own width, while baselines step down from the shared top.
        const float baseline = top - ascent - lineH * static_cast<float>(l);
        for (size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = font.GetGlyph(line[i], pixelSize);
            // A glyph without width, such as a space, adds no quad but still moves the pen.
            if (g.size.x > 0.0f) {
                // Glyph offsets are y-down from the pen; flip into y-up space.
                GlyphQuad q;
                q.min = {x + g.offset.x, baseline - g.offset.y - g.size.y};
                q.max = {x + g.offset.x + g.size.x, baseline - g.offset.y};
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                q.padding = g.padding;
                block.quads.push_back(q);
            }
            x += g.advance;
            if (i + 1 < line.size()) x += font.Kerning(line[i], line[i + 1], pixelSize);
        }
    }
    block.size = {widest, blockH};
}

int TextLayout::BestFitSize(Font& font, std::string_view utf8, int minSize, int maxSize, glm::vec2 rectSize,
                            bool wrap) {
    const std::u32string text = Font::DecodeUtf8(utf8);
    // Binary search: block size grows with the pixel size.
    int lo = std::max(1, minSize), hi = std::max(lo, maxSize), best = lo;
    // best holds the largest size found to fit so far. It starts at the minimum, which is also the
    // answer when nothing fits. From 10 to 40 the first try is 25; if that fits, the next is 33,
    // otherwise 17.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        // Broken again for each size, since wrapping depends on how wide the glyphs are.
        const auto lines = BreakLines(font, text, mid, rectSize.x, wrap);
        float w = 0.0f;
        for (const auto& l : lines) w = std::max(w, font.MeasureLine(l, mid));
        const float h = font.LineHeight(mid) * static_cast<float>(lines.size());
        if (w <= rectSize.x && h <= rectSize.y) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

}  // namespace platform
