#pragma once
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// One glyph of a font at one pixel size, as it sits in the atlas.
struct Glyph {
    glm::vec2 uvMin{0.0f};  // atlas uv of the lower-left corner, v up
    glm::vec2 uvMax{0.0f};  // upper-right
    glm::vec2 offset{0.0f};  // top-left of the bitmap from the pen, pixels, y down
    glm::vec2 size{0.0f};    // bitmap size in pixels, the distance field's margin included
    float advance = 0.0f;
    float padding = 0.0f;  // the margin round the ink on every side, pixels
};

// A TrueType font rasterised on demand with stb_truetype into one shared R8
// atlas of signed distance fields: 0.5 on the glyph's edge, rising inside,
// falling outside over Spread(size) pixels. The shader cuts the field at 0.5
// for the fill and lower for an outline or a shadow, antialiased at any scale.
// Glyphs are baked at the pixel size they are drawn at; sizes are rounded to
// whole pixels to keep the cache small.
class Font {
public:
    // The default face, found through fontconfig or packed on the web (DejaVu Sans, bold for the
    // game's chunky look). Returns an empty font (draws nothing) when no font
    // file can be found; that is reported once on stderr.
    static std::shared_ptr<Font> Default();
    // A font from a file (read as data files are: a regular file of at most
    // 16 MB); a file that cannot be read or is no font gives an empty font
    // and one line on stderr.
    static std::shared_ptr<Font> FromFile(const std::string& path);
    // Path of the best match for a fontconfig pattern such as "DejaVu Sans:bold".
    // The web build has no fontconfig: it answers its one packed face for any pattern.
    static std::string FindFile(const std::string& pattern);
    static constexpr const char* BundledFontPath = "/fonts/DejaVuSans-Bold.ttf";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool IsValid() const { return _info != nullptr; }
    const std::string& GetPath() const { return _path; }
    const TexturePtr& Atlas() const { return _atlas; }

    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    // Pixels over which the field runs from 0 to 1 at a pixel size: an outline
    // of w pixels is the field cut at 0.5 - w / Spread. Outlines up to
    // MaxOutline(size) pixels fit in a glyph's margin.
    static float Spread(int pixelSize);
    static float MaxOutline(int pixelSize);
    // The field's cut for an edge `width` pixels outside the ink (0: the ink's edge).
    static float EdgeFor(float width, int pixelSize);
    float Kerning(char32_t a, char32_t b, int pixelSize) const;
    float Ascent(int pixelSize) const;
    float Descent(int pixelSize) const;  // negative: below the baseline
    float LineHeight(int pixelSize) const;
    // Width of one line of text (no wrapping) at a pixel size.
    float MeasureLine(std::u32string_view text, int pixelSize);

    static std::u32string DecodeUtf8(std::string_view text);
    // Into `out`, which keeps its room: for layouts redone while a game runs.
    static void DecodeUtf8(std::string_view text, std::u32string& out);

private:
    Font() = default;
    bool Load(const std::string& path);  // false: not a font; DataError: not readable
    bool Pack(int w, int h, int& x, int& y);

    struct Info;
    std::unique_ptr<Info> _info;
    std::string _path;
    std::vector<std::uint8_t> _data;
    TexturePtr _atlas;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace platform
