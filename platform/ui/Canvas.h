#pragma once
#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {

// The root of a screen-space UI. Its children are laid out in canvas units
// over a reference resolution; the canvas scales to the screen so layouts look
// the same at any size and pixel density (matching width and height in a
// log blend, as phone games do). Canvases draw over the 3D scene in
// sortingOrder, and their children in hierarchy order (later on top).
class Canvas : public Component {
public:
    ~Canvas() override;

    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    static float ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match);
    // The canvas rectangle in canvas units, from (0, 0).
    glm::vec2 Size() const;

    static const std::vector<Canvas*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
