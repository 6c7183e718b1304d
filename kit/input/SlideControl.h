#pragma once
#include "kit/input/MouseInputController.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace KeldoGames::Kit {

// A one-axis slide value from the pointer: sensitivity times the pointer's
// x (horizontal slide) or z in the pointer plane, at every tap, move and release.
class SlideControl : public platform::Component {
public:
    platform::Event<float> MouseTapEvent;
    platform::Event<float> MouseMoveEvent;
    platform::Event<float> MouseReleaseEvent;

    float _sensitivity = 1.0f;
    bool _isHorizontalSlide = true;

    void SetInputController(MouseInputController* source) { _inputController = source; }
    // The slide position of the current pointer.
    float GetCurrentSlidePosition() const;
    float SlidePosition(const glm::vec3& p) const { return _sensitivity * (_isHorizontalSlide ? p.x : p.z); }

public:
    void Awake() override;

private:
    platform::Ref<MouseInputController> _inputController;
};

}  // namespace KeldoGames::Kit
