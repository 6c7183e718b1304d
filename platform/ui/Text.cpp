/*
 * Turns a string into coloured quads in screen pixels, ready for the UI batch. Build takes the
 * tags out, settles a pixel size, lays the glyphs out in a rectangle at the origin and maps every
 * quad through the element's screen corners. Canvas units are multiplied by the canvas scale
 * factor before layout, so the steps after that work in pixels.
 */
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

namespace platform {

// A tag goes only when its name, after an optional slash, is in the list and is followed by '>',
// '=' or a space. So "a<b>c</b>" gives "ac", while "<br>", "<b2>" and "<B>" stay as text.
std::string Text::StripTags(const std::string& text) {
    static const char* const names[] = {"b", "i", "u", "s", "color", "size", "material", "mark", "alpha", "sup", "sub"};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::size_t n = i + 1;
                if (n < close && text[n] == '/') ++n;
                std::size_t end = n;
                while (end < close && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
                const std::string name = text.substr(n, end - n);
                const bool known = std::any_of(std::begin(names), std::end(names), [&](const char* k) { return name == k; });
                if (known && (end == close || text[end] == '=' || text[end] == ' ')) {
                    // Lands on the '>', which the loop's ++i then steps over.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

int Text::PixelSize() const {
    const RectTransform* rt = GetRect();
    const float scale = rt && rt->GetCanvas() ? rt->GetCanvas()->ScaleFactor() : 1.0f;
    // A fontSize of 48 at scale 0.5 gives 24; the floor of 1 keeps a tiny scale from asking for a
    // zero-pixel font.
    return std::max(1, static_cast<int>(std::lround(fontSize * scale)));
}

void Text::Build(std::vector<QuadVertex>& out, const Texture*& texture) {
    RectTransform* rt = GetRect();
    if (!rt || _text.empty() || color.a <= 0.0f) return;
    FontPtr f = font ? font : Font::Default();
    if (!f->IsValid()) return;
    texture = nullptr;  // glyphs come from the font atlas
    const float scale = rt->GetCanvas() ? rt->GetCanvas()->ScaleFactor() : 1.0f;
    const RectTransform::Rect local = rt->GetLocalRect();
    const glm::vec2 sizePx = local.Size() * scale;
    int px = PixelSize();
    // Measures the stripped text so that tags take up no room. The normal pixel size is the upper
    // bound, and minFontSize is scaled the same way.
    if (bestFit) px = TextLayout::BestFitSize(*f, richText ? StripTags(_text) : _text, static_cast<int>(std::lround(minFontSize * scale)), px, sizePx, wrap);
    // Lay out in pixels inside a rectangle at the origin, then map through the
    // element's corners (so scale tweens and turns apply to the text too).
    const std::string shown = richText ? StripTags(_text) : _text;
    const TextBlock block = TextLayout::Layout(*f, shown, px, {0, 0}, sizePx, alignment, wrap);
    glm::vec2 c[4];
    rt->GetScreenCorners(c);
    // ex and ey are the screen steps for one layout pixel along each side: an edge 300 long on
    // screen over a 200 pixel layout gives 1.5. An empty side gives zero instead of a division by
    // zero.
    const glm::vec2 ex = sizePx.x > 0 ? (c[1] - c[0]) / sizePx.x : glm::vec2(0);
    const glm::vec2 ey = sizePx.y > 0 ? (c[3] - c[0]) / sizePx.y : glm::vec2(0);
    auto map = [&](glm::vec2 p) { return glm::vec3(c[0] + ex * p.x + ey * p.y, 0.0f); };
    // Glyphs are distance fields: an outline and a drop shadow are the same
    // quads cut further out, so a text stays three layers in one draw.
    auto emit = [&](glm::vec2 offset, glm::vec4 col, float edge) {
        const glm::vec4 params(2, edge, 0, 0);
        for (const GlyphQuad& q : block.quads) {
            const glm::vec2 mn = q.min + offset, mx = q.max + offset;
            const QuadVertex v0{map(mn), q.uvMin, col, params};
            const QuadVertex v1{map({mx.x, mn.y}), {q.uvMax.x, q.uvMin.y}, col, params};
            const QuadVertex v2{map(mx), q.uvMax, col, params};
            const QuadVertex v3{map({mn.x, mx.y}), {q.uvMin.x, q.uvMax.y}, col, params};
            // Two triangles sharing the v0 to v2 diagonal, six vertices a glyph.
            out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
        }
    };
    if (outline > 0.0f) {
        const float o = outline * scale;
        const float edge = Font::EdgeFor(o, px);
        // Multiplied by the text's alpha so that the outline fades together with it.
        const glm::vec4 oc(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * color.a);
        emit({0, -std::min(o, Font::MaxOutline(px)) * 0.8f}, oc, edge);  // a drop below, then the outline all round
        emit({0, 0}, oc, edge);
    }
    // Emitted last so that the face covers the inner part of the outline layers.
    emit({0, 0}, {color.r, color.g, color.b, color.a}, 0.5f);
}

}  // namespace platform
