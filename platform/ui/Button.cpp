#include "platform/ui/Button.h"

namespace platform {

void Button::OnPointerUp(glm::vec2 pixel, bool inside) {
    const bool click = IsPressed() && inside && IsInteractable();
    Selectable::OnPointerUp(pixel, inside);
    if (!click) return;
    // The shared hook first: onClick may end the button (a scene change).
    AnyClick().Raise(*this);
    onClick.Raise();
}

Event<Button&>& Button::AnyClick() {
    static Event<Button&> event;
    return event;
}

}  // namespace platform
