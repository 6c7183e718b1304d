/*
 * Tracks a press on an element and shows it through scale and colour. A press remembers the scale
 * it found; release, OnDisable and switching off interaction while pressed put it back. ApplyLook
 * derives the colour from the flags, so it must run after they change.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Selectable::Awake() {
    // A graphic assigned beforehand wins over the one on this object.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    // A display-only element (made non-interactable before it woke) lets presses through.
    if (Graphic* g = targetGraphic.Get(); g && _interactable) g->raycastTarget = true;
    ApplyLook();
}

void Selectable::SetInteractable(bool on) {
    _interactable = on;
    if (!on && _pressed) {
        _pressed = false;
        GetTransform().SetLocalScale(_restScale);
    }
    ApplyLook();
}

void Selectable::ApplyLook() {
    Graphic* g = targetGraphic.Get();
    if (!g || !tint) return;
    // Disabled takes precedence over pressed.
    g->color = !_interactable ? disabledColor : _pressed ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(glm::vec2) {
    if (!_interactable) return;
    _pressed = true;
    _restScale = GetTransform().GetLocalScale();
    GetTransform().SetLocalScale(_restScale * pressedScale);
    ApplyLook();
}

void Selectable::OnPointerUp(glm::vec2, bool) {
    // Without a press, _restScale may be out of date.
    if (!_pressed) return;
    _pressed = false;
    GetTransform().SetLocalScale(_restScale);
    ApplyLook();
}

void Selectable::OnDisable() {
    if (_pressed) OnPointerUp({}, false);
}

}  // namespace platform
