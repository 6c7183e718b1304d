/*
 * Lists the enabled canvases in the order they were enabled, and derives scale and layout size
 * from the current screen size on each call.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Input.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> r;
    return r;
}
}  // namespace

Canvas::~Canvas() { std::erase(Registry(), this); }
void Canvas::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}
void Canvas::OnDisable() { std::erase(Registry(), this); }
const std::vector<Canvas*>& Canvas::All() { return Registry(); }

// Logs make doubling and halving weigh the same: 1080x7680 over 1080x1920 gives w = 0 and h = 2,
// and match 0.5 yields 2^1 = 2.
float Canvas::ScaleFactorFor(glm::vec2 screen, glm::vec2 reference, float match) {
    // Keeps zero sizes out of the division and the logarithm.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float w = std::log2(screen.x / reference.x);
    const float h = std::log2(screen.y / reference.y);
    return std::exp2(w + (h - w) * std::clamp(match, 0.0f, 1.0f));
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                          referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / ScaleFactor();
}

}  // namespace platform
