#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Font.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/TextLayout.h"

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

    void OnEnable() override { RenderRegistry<TextMesh>::Add(this); }
    void OnDisable() override { RenderRegistry<TextMesh>::Remove(this); }

private:
    friend class RenderRegistry<TextMesh>;
    int _registryIndex = -1;
    std::string _text;
};

}  // namespace platform
