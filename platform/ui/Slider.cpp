/*
 * Keeps a value within its limits, shows it by moving the anchors of fill and handle, and sets it
 * from the pointer. Presses and drags pass through SetFromPointer to SetValue, which updates the
 * visuals before raising the event. Writing the limits or the direction directly moves nothing
 * until the next update.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform {

void Slider::Awake() {
    Selectable::Awake();
    pressedScale = 1.0f;  // a bar does not squash
    UpdateVisuals();
}

float Slider::GetNormalizedValue() const {
    // Equal limits would divide by zero.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    _value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = _value;
    SetValueWithoutNotify(v);
    // Compared after clamping, so dragging past an end raises nothing more.
    if (_value != before) onValueChanged.Raise(_value);
}

void Slider::UpdateVisuals() {
    const float n = GetNormalizedValue();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // At n = 0.3 the reversed fill spans 0.7 to 1.
        if (reversed) lo[axis] = 1.0f - n;
        else hi[axis] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(glm::vec2 pixel) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !IsInteractable()) return;
    glm::vec2 c[4];
    rt->GetScreenCorners(c);
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const glm::vec2 axis = vertical ? c[3] - c[0] : c[1] - c[0];
    const float len2 = glm::dot(axis, axis);
    if (len2 <= 0.0f) return;
    // Projects the pointer onto the bar's edge, so a turned bar works too: 50 pixels along a 200
    // pixel bar gives 50 * 200 / 40000 = 0.25.
    float t = std::clamp(glm::dot(pixel - c[0], axis) / len2, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(glm::vec2 pixel) {
    Selectable::OnPointerDown(pixel);
    SetFromPointer(pixel);
}

void Slider::OnPointerDrag(glm::vec2 pixel) { SetFromPointer(pixel); }

}  // namespace platform
