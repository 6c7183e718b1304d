/*
 * Turns a finger slide into body velocity. The tap handler set up in Awake records a start
 * position and raises _shouldMove. FixedUpdate then follows the control's position step by step,
 * until the release handler clears the flag and stops the body.
 */
#include "kit/movement/SlideMovement.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace KeldoGames::Kit {

using namespace platform;

void SlideMovement::Awake() {
    if (!_slideControl) _slideControl = FindFirstObjectOfType<SlideControl>();
    if (!_physicsBody) _physicsBody = GetComponent<Rigidbody>();
    SlideControl* control = _slideControl.Get();
    if (!control) return;
    Ref<SlideMovement> self(this);
    control->MouseTapEvent.Subscribe([self](float position) {
        if (SlideMovement* m = self.Get()) {
            m->_shouldMove = true;
            m->_previousSlidePosition = position;
        }
    });
    control->MouseReleaseEvent.Subscribe([self](float) {
        if (SlideMovement* m = self.Get()) {
            m->_shouldMove = false;
            if (Rigidbody* body = m->_physicsBody.Get()) body->SetVelocity(glm::vec3(0.0f));
        }
    });
}

void SlideMovement::FixedUpdate() {
    SlideControl* control = _slideControl.Get();
    Rigidbody* body = _physicsBody.Get();
    if (!_shouldMove || !control || !body) return;
    _currentSlidePosition = control->GetCurrentSlidePosition();
    const float dt = Time::FixedDeltaTime();
    // This velocity covers the slide since the last step within one step: 0.1 in 0.02 s gives 5
    // along x. The check keeps a zero step from dividing.
    if (dt > 0.0f) body->SetVelocity(glm::vec3(1, 0, 0) * (_currentSlidePosition - _previousSlidePosition) / dt);
    _previousSlidePosition = _currentSlidePosition;
}

}  // namespace KeldoGames::Kit
