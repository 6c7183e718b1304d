#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace platform {

class Graphic;

// An interactive element (button, toggle, slider). Its target graphic takes
// the normal, pressed or disabled look; the UI system feeds it the presses
// that land on it.
class Selectable : public Component {
public:
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.82f, 0.82f, 0.86f, 1.0f};
    Color disabledColor{0.62f, 0.62f, 0.66f, 0.75f};
    float pressedScale = 0.94f;  // a squash while held, for a toy-like feel
    bool tint = true;            // false: the target graphic keeps its own colour

    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool on);
    bool IsPressed() const { return _pressed; }

    // Called by the UI system (pixels, origin lower-left).
    virtual void OnPointerDown(glm::vec2 pixel);
    virtual void OnPointerDrag(glm::vec2 /*pixel*/) {}
    // `inside`: the release happened over this element.
    virtual void OnPointerUp(glm::vec2 pixel, bool inside);

    void Awake() override;
    void OnDisable() override;

protected:
    void ApplyLook();

private:
    bool _interactable = true;
    bool _pressed = false;
    glm::vec3 _restScale{1.0f};
};

}  // namespace platform
