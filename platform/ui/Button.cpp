#include "platform/ui/Button.h"

namespace platform {

void Button::OnPointerUp(glm::vec2 pixel, bool inside) {
    const bool click = IsPressed() && inside && IsInteractable();
    Selectable::OnPointerUp(pixel, inside);
    if (click) onClick.Raise();
}

}  // namespace platform
