#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"

#include <vector>

namespace platform {

struct QuadVertex;
class RectTransform;
class Texture;

// Something the canvas draws in its object's rectangle. A graphic with
// raycastTarget set catches presses: the UI takes such a press away from the
// game, and the selectable it belongs to (if any) reacts to it.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = false;

    RectTransform* GetRect() const;
    // Quads in screen pixels, and the texture they need (nullptr: none or the font).
    virtual void Build(std::vector<QuadVertex>& out, const Texture*& texture) = 0;
};

}  // namespace platform
