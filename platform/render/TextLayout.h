#pragma once
#include "platform/render/Font.h"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace platform {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// One glyph's rectangle, in the layout's pixel space with y up.
struct GlyphQuad {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 uvMin;  // atlas uv at min (lower-left)
    glm::vec2 uvMax;  // atlas uv at max (upper-right)
    float padding = 0.0f;  // the distance field's margin inside min..max round the ink
};

struct TextBlock {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0.0f};  // width of the widest line, height of all lines
    int lineCount = 0;
};

// Lays text out inside a rectangle (y up): explicit line breaks, optional word
// wrapping at the rectangle's width, alignment by anchor. Text that does not
// fit overflows the rectangle rather than being cut, as players expect of
// labels. Pure CPU work (the atlas fills on the way), so it runs headless too.
class TextLayout {
public:
    static TextBlock Layout(Font& font, std::string_view utf8, int pixelSize, glm::vec2 rectMin, glm::vec2 rectMax,
                            TextAnchor anchor, bool wrap);
    // The same into `block`, whose quads keep their room: a label laid out
    // again while the game runs allocates nothing once warm.
    static void Layout(Font& font, std::string_view utf8, int pixelSize, glm::vec2 rectMin, glm::vec2 rectMax,
                       TextAnchor anchor, bool wrap, TextBlock& block);
    // The largest pixel size in [minSize, maxSize] whose block fits the rectangle.
    static int BestFitSize(Font& font, std::string_view utf8, int minSize, int maxSize, glm::vec2 rectSize, bool wrap);
    // Splits text into the lines it is drawn as.
    static std::vector<std::u32string> BreakLines(Font& font, std::u32string_view text, int pixelSize, float width,
                                                  bool wrap);
};

}  // namespace platform
