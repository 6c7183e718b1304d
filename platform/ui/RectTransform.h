#pragma once
#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace platform {

class Canvas;

// A rectangle of the UI canvas, laid out against its parent's rectangle (or
// the canvas) by anchors, pivot, anchored position and size, so a layout
// holds for any window size. Units are canvas units (reference pixels; the
// canvas scales them to screen pixels). The object's Transform adds scale and
// a turn about the screen's normal, both about the pivot.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 Size() const { return max - min; }
        glm::vec2 Center() const { return (min + max) * 0.5f; }
        bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    };

    // The layout rule, on its own: a child rect inside a parent rect.
    static Rect Layout(const Rect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                       glm::vec2 anchoredPosition, glm::vec2 sizeDelta);

    // Anchored to a point (anchorMin == anchorMax) at `anchor`, of a fixed size.
    void SetAnchored(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivotPoint = glm::vec2(0.5f));
    // Stretched over the parent with margins (left, bottom) and (right, top).
    void SetStretched(glm::vec2 minOffset = glm::vec2(0.0f), glm::vec2 maxOffset = glm::vec2(0.0f));

    // This rectangle in its parent's space (before scale and turn).
    Rect GetLocalRect() const;
    // Parent space to canvas space for this element (scale and turn about the pivot).
    glm::mat3 GetCanvasMatrix() const;
    // The element's four corners in screen pixels: lower-left, lower-right, upper-right, upper-left.
    void GetScreenCorners(glm::vec2 out[4]) const;
    // Whether a screen pixel lies inside the element (after scale and turn).
    bool ContainsScreenPoint(glm::vec2 pixel) const;

    // The pivot in screen pixels, and placing the element so its pivot lands there.
    glm::vec2 GetScreenPosition() const;
    void SetScreenPosition(glm::vec2 pixel);

    Canvas* GetCanvas() const;
    RectTransform* GetParentRect() const;
};

}  // namespace platform
