#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

// Clicks on release inside, after a press that began on it.
class Button : public Selectable {
public:
    Event<> onClick;
    void OnPointerUp(glm::vec2 pixel, bool inside) override;
};

}  // namespace platform
