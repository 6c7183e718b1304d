#pragma once
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace platform {

class RectTransform;

// A value between minValue and maxValue (0 and 1 by default), shown by
// stretching fillRect from the start edge and placing handleRect; dragging
// sets it when interactable.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;

    float GetValue() const { return _value; }
    void SetValue(float v);  // clamped; notifies when it changes
    void SetValueWithoutNotify(float v);
    float GetNormalizedValue() const;

    void OnPointerDown(glm::vec2 pixel) override;
    void OnPointerDrag(glm::vec2 pixel) override;
    void Awake() override;

private:
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 pixel);
    float _value = 0.0f;
};

}  // namespace platform
