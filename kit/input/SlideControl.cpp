#include "kit/input/SlideControl.h"

#include "platform/core/Engine.h"

namespace KeldoGames::Kit {

void SlideControl::Awake() {
    if (!_inputController) _inputController = platform::FindFirstObjectOfType<MouseInputController>();
    MouseInputController* source = _inputController.Get();
    if (!source) return;
    platform::Ref<SlideControl> self(this);
    source->MouseTapEvent.Subscribe([self](glm::vec3 p) {
        if (SlideControl* s = self.Get()) s->MouseTapEvent.Raise(s->SlidePosition(p));
    });
    source->MouseMoveEvent.Subscribe([self](glm::vec3 p) {
        if (SlideControl* s = self.Get()) s->MouseMoveEvent.Raise(s->SlidePosition(p));
    });
    source->MouseReleaseEvent.Subscribe([self](glm::vec3 p) {
        if (SlideControl* s = self.Get()) s->MouseReleaseEvent.Raise(s->SlidePosition(p));
    });
}

float SlideControl::GetCurrentSlidePosition() const {
    const MouseInputController* source = _inputController.Get();
    return source ? SlidePosition(source->GetMouseWorldPosition()) : 0.0f;
}

}  // namespace KeldoGames::Kit
