#include "platform/render/Font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/DataFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace platform {

namespace {
constexpr int AtlasSize = 2048;
// At 512 the padding is 2 + 517 / 6 = 88 pixels on each side, so the margins alone take 176 of the
// atlas's 2048.
constexpr int MaxPixelSize = 512;

// The margin round each glyph's ink: room for the game's outlines (up to a
// sixth of the size) and a pixel of falloff beyond them.
int Padding(int pixelSize) { return 2 + (pixelSize + 5) / 6; }

// The size fills the low 16 bits and the code point sits above it: 'A' (65) at size 32 gives 65 *
// 65536 + 32 = 4259872. GetGlyph clamps the size first, so the mask loses nothing.
std::uint64_t GlyphKey(char32_t c, int size) {
    return (static_cast<std::uint64_t>(c) << 16) | static_cast<std::uint64_t>(size & 0xFFFF);
}
}  // namespace

struct Font::Info {
    stbtt_fontinfo font;
};

// Defaulted here, where Info is a complete type, as deleting one through a unique_ptr requires.
Font::~Font() = default;

#ifdef __EMSCRIPTEN__
// The web has no font service: the build packs the one face the game uses.
std::string Font::FindFile(const std::string&) {
    // Opened just to see whether the face is there; the pattern plays no part.
    std::FILE* f = std::fopen(BundledFontPath, "rb");
    if (!f) return {};
    std::fclose(f);
    return BundledFontPath;
}
#else
std::string Font::FindFile(const std::string& pattern) {
    std::string result;
    if (!FcInit()) return result;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return result;
    // Fontconfig expects both substitutions, configuration first and defaults second, before a
    // match. The match is the nearest installed face, which may be another family than the one
    // asked for.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
        FcChar8* file = nullptr;
        // The string belongs to the match pattern, so it is copied into result before that pattern
        // is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return result;
}
#endif

// Always returns an object: an empty path, a read error or data that is no font leaves one without
// _info, and only the last two print a message.
std::shared_ptr<Font> Font::FromFile(const std::string& path) {
    std::shared_ptr<Font> f(new Font());
    f->_atlas = std::make_shared<Texture>("FontAtlas", AtlasSize, AtlasSize, Texture::Format::R8);
    if (!path.empty()) {
        try {
            if (!f->Load(path)) std::fprintf(stderr, "gobble: %s: is not a font\n", path.c_str());
        } catch (const DataError& e) {
            std::fprintf(stderr, "gobble: %s\n", e.what());
        }
    }
    return f;
}

std::shared_ptr<Font> Font::Default() {
    // Runs once per process. A failed search is kept as well, so a font installed later is not
    // picked up until the next start.
    static std::shared_ptr<Font> font = [] {
        std::string path = FindFile("DejaVu Sans:bold");
        if (path.empty()) path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        auto f = FromFile(path);
        if (!f->IsValid()) std::fprintf(stderr, "gobble: no font found (install fonts-dejavu-core); text is not drawn\n");
        return f;
    }();
    return font;
}

bool Font::Load(const std::string& path) {
    const std::string bytes = ReadDataFile(path);
    // stb keeps a pointer into these bytes and reads them at each lookup, so _data must stay
    // unchanged for as long as _info is in use.
    _data.assign(bytes.begin(), bytes.end());
    if (_data.size() < 12) return false;  // shorter than a font's header: stb would read past it
    auto info = std::make_unique<Info>();
    // Index 0 takes the first face of a collection; a negative offset means the data is not
    // recognized as a font.
    const int offset = stbtt_GetFontOffsetForIndex(_data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info->font, _data.data(), offset)) return false;
    _info = std::move(info);
    _path = path;
    return true;
}

// Shelf packing: rows of glyphs left to right; a full atlas starts over (the
// renderer re-uploads it), which only happens with unusually many sizes.
bool Font::Pack(int w, int h, int& x, int& y) {
    // A glyph that could not fit even an empty atlas with a pixel of border on each side is
    // refused before any state changes.
    if (w + 2 > AtlasSize || h + 2 > AtlasSize) return false;
    // A glyph 100 wide at x 1950 would need 2051 pixels, so it starts a new row below the tallest
    // glyph of the current one.
    if (_shelfX + w + 1 > AtlasSize) {
        _shelfX = 1;
        _shelfY += _shelfHeight + 1;
        _shelfHeight = 0;
    }
    if (_shelfY + h + 1 > AtlasSize) {
        // References handed out by GetGlyph end here and their texture coordinates no longer match
        // the pixels, so a caller must not keep either across a later GetGlyph call.
        _glyphs.clear();
        std::fill(_atlas->EditPixels().begin(), _atlas->EditPixels().end(), 0);
        _shelfX = _shelfY = 1;
        _shelfHeight = 0;
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + 1;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

const Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    static const Glyph empty{};
    if (!_info) return empty;
    // Clamped before the key is made, so sizes 512 and 600 share one entry.
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    const std::uint64_t key = GlyphKey(codepoint, pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    const float scale = stbtt_ScaleForPixelHeight(&_info->font, static_cast<float>(pixelSize));
    // A code point the face lacks gives index 0, the font's own missing-glyph shape.
    const int index = stbtt_FindGlyphIndex(&_info->font, static_cast<int>(codepoint));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_info->font, index, &advance, &lsb);
    Glyph g;
    g.advance = static_cast<float>(advance) * scale;
    const int pad = Padding(pixelSize);
    // 0.5 on the edge; the field falls to 0 `pad` pixels outside it.
    const float perPixel = 127.5f / static_cast<float>(pad);
    int w = 0, h = 0, x0 = 0, y0 = 0;
    // At size 32 the padding is 8, so the stored value drops by about 15.9 per pixel from 128 on
    // the edge. A glyph without an outline, such as a space, gives null and keeps just its
    // advance.
    unsigned char* sdf = stbtt_GetGlyphSDF(&_info->font, scale, index, pad, 128, perPixel, &w, &h, &x0, &y0);
    int px = 0, py = 0;
    if (sdf && w > 0 && h > 0 && Pack(w, h, px, py)) {
        auto& pixels = _atlas->EditPixels();
        for (int row = 0; row < h; ++row)
            std::memcpy(pixels.data() + (py + row) * AtlasSize + px, sdf + row * w, static_cast<std::size_t>(w));
        // Texture rows run top-down and the renderer uploads them flipped, so v runs up.
        g.uvMin = {static_cast<float>(px) / AtlasSize, 1.0f - static_cast<float>(py + h) / AtlasSize};
        // The top row has the larger v: with py 512 and h 256, v runs from 0.625 at the bottom to
        // 0.75 at the top.
        g.uvMax = {static_cast<float>(px + w) / AtlasSize, 1.0f - static_cast<float>(py) / AtlasSize};
        g.offset = {static_cast<float>(x0), static_cast<float>(y0)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        g.padding = static_cast<float>(pad);
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    // Stored after Pack, which may have emptied the map. Glyphs without a bitmap are cached too,
    // so they are not tried again on each request.
    return _glyphs.emplace(key, g).first->second;
}

// Pixels over which the field runs from 0 to 1, the padding inside and outside the edge: 16 at
// size 32.
float Font::Spread(int pixelSize) { return 2.0f * static_cast<float>(Padding(std::clamp(pixelSize, 1, MaxPixelSize))); }

float Font::MaxOutline(int pixelSize) { return static_cast<float>(Padding(std::clamp(pixelSize, 1, MaxPixelSize))) - 1.0f; }

// Converts an outline width in pixels to a field threshold. At size 32 a width of 4 gives 0.5 - 4
// / 16 = 0.25; widths above 7 are held at 0.0625, so the threshold stays above the 0 of empty
// atlas pixels.
float Font::EdgeFor(float width, int pixelSize) {
    return 0.5f - std::clamp(width, 0.0f, MaxOutline(pixelSize)) / Spread(pixelSize);
}

float Font::Kerning(char32_t a, char32_t b, int pixelSize) const {
    if (!_info) return 0.0f;
    const float scale = stbtt_ScaleForPixelHeight(&_info->font, static_cast<float>(pixelSize));
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&_info->font, static_cast<int>(a), static_cast<int>(b))) *
           scale;
}

float Font::Ascent(int pixelSize) const {
    // Without a font, 0.8 above and 0.2 below the baseline add up to the one pixelSize that
    // LineHeight returns.
    if (!_info) return 0.8f * static_cast<float>(pixelSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&_info->font, &a, &d, &g);
    return static_cast<float>(a) * stbtt_ScaleForPixelHeight(&_info->font, static_cast<float>(pixelSize));
}

float Font::Descent(int pixelSize) const {
    if (!_info) return -0.2f * static_cast<float>(pixelSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&_info->font, &a, &d, &g);
    return static_cast<float>(d) * stbtt_ScaleForPixelHeight(&_info->font, static_cast<float>(pixelSize));
}

float Font::LineHeight(int pixelSize) const {
    if (!_info) return static_cast<float>(pixelSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&_info->font, &a, &d, &g);
    // The descent is negative below the baseline, so subtracting it adds its depth; g is the
    // font's extra gap between lines.
    return static_cast<float>(a - d + g) * stbtt_ScaleForPixelHeight(&_info->font, static_cast<float>(pixelSize));
}

float Font::MeasureLine(std::u32string_view text, int pixelSize) {
    float w = 0.0f;
    if (!_info) return w;
    // Metrics only: measuring (for wrapping and best fit) bakes no bitmaps.
    const float scale = stbtt_ScaleForPixelHeight(&_info->font, static_cast<float>(std::clamp(pixelSize, 1, MaxPixelSize)));
    for (size_t i = 0; i < text.size(); ++i) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&_info->font, static_cast<int>(text[i]), &advance, &lsb);
        w += static_cast<float>(advance) * scale;
        // Kerning belongs to a pair, so the last character adds none.
        if (i + 1 < text.size()) w += Kerning(text[i], text[i + 1], pixelSize);
    }
    return w;
}

std::u32string Font::DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

void Font::DecodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    // Each byte yields at most one code point, so the byte count is enough room for the whole
    // text.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) { cp = c; }
        else if ((c >> 5) == 0x6) { cp = c & 0x1F; extra = 1; }
        else if ((c >> 4) == 0xE) { cp = c & 0x0F; extra = 2; }
        else if ((c >> 3) == 0x1E) { cp = c & 0x07; extra = 3; }
        else { out.push_back(U'\uFFFD'); ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= s.size()) { ok = false; break; }
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 0x2) { ok = false; break; }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Skips only the lead byte, so what follows a broken sequence is still read: E2 41 gives
        // U+FFFD and then 'A'.
        if (!ok) { out.push_back(U'\uFFFD'); ++i; continue; }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

}  // namespace platform
