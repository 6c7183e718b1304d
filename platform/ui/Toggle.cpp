/*
 * Holds an on/off state, mirrors it in whether the graphic object is active, and raises the event
 * only when SetIsOn changes it.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    ShowGraphic();
    onValueChanged.Raise(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.Get()) g->SetActive(_isOn);
}

void Toggle::OnPointerUp(glm::vec2 pixel, bool inside) {
    // Read first, because the base release clears the pressed flag.
    const bool click = IsPressed() && inside && IsInteractable();
    Selectable::OnPointerUp(pixel, inside);
    if (click) SetIsOn(!_isOn);
}

}  // namespace platform
