#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Font.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/TextLayout.h"

#include <cstdint>
#include <string>

namespace platform {

// Text in the world (rising point texts, the win cheer). It faces the camera,
// is drawn over the scene by sortingOrder (lower first), and is baked at the
// pixel size it covers on screen, so it stays sharp as it grows.
class TextMesh : public Component {
public:
    ~TextMesh() override { RenderRegistry<TextMesh>::Remove(this); }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    float fontSize = 1.0f;  // height of a line in world units, before the object's scale
    Color color = Color::White();
    Color outlineColor{0.18f, 0.12f, 0.3f, 1.0f};
    float outline = 0.06f;  // outline thickness as a share of fontSize; 0 = none
    TextAnchor anchor = TextAnchor::MiddleCenter;
    int sortingOrder = 0;
    bool faceCamera = true;  // false: lies in the object's xy plane
    FontPtr font;            // empty: the default font

    // The text laid out at a pixel size with `face` (glyphs baked on the way),
    // kept while the text, face, size, anchor and the face's atlas stay the
    // same: a text that stays put lays out, and allocates, only once.
    const TextBlock& LaidOut(const FontPtr& face, int pixelSize);

    void OnEnable() override { RenderRegistry<TextMesh>::Add(this); }
    void OnDisable() override { RenderRegistry<TextMesh>::Remove(this); }

private:
    friend class RenderRegistry<TextMesh>;
    int _registryIndex = -1;
    std::string _text;
    struct Layout {
        FontPtr face;  // held, so a new font at its address cannot pass for it
        std::string text;
        int pixelSize = 0;
        TextAnchor anchor = TextAnchor::MiddleCenter;
        std::uint64_t atlasVersion = 0;  // a baked glyph or an atlas started over changes it
        TextBlock block;
    };
    Layout _layout;
};

}  // namespace platform
