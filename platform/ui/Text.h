#pragma once
#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace platform {

// A label in its rectangle: the default font baked at the pixel size it is
// drawn at (sharp at any screen size), aligned by anchor, optionally wrapped or
// shrunk to fit, with an outline for the game's chunky look.
class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    float fontSize = 48.0f;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;
    bool bestFit = false;  // shrink (down to minFontSize) until the text fits
    float minFontSize = 10.0f;
    float outline = 0.0f;  // canvas units
    Color outlineColor{0.2f, 0.13f, 0.33f, 1.0f};
    FontPtr font;  // empty: the default font
    // Markup tags such as <b>, <color=#ff0000> or </size> are not drawn (their
    // styling is not applied either); off: the text is drawn exactly as given.
    bool richText = true;

    // The text as drawn: with richText, the tags taken out.
    static std::string StripTags(const std::string& text);

    // The pixel size the text is baked at on the current screen.
    int PixelSize() const;

    void Build(std::vector<QuadVertex>& out, const Texture*& texture) override;

private:
    std::string _text;
};

}  // namespace platform
