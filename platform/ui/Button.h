#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

// Clicks on release inside, after a press that began on it.
class Button : public Selectable {
public:
    Event<> onClick;
    // Raised for every button's click, just before its onClick (for the click sound).
    static Event<Button&>& AnyClick();
    void OnPointerUp(glm::vec2 pixel, bool inside) override;
};

}  // namespace platform
