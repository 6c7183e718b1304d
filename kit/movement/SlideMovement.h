#pragma once
#include "kit/input/SlideControl.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace KeldoGames::Kit {

// Moves a rigid body along the world's x axis with the finger's slide, from
// tap to release.
class SlideMovement : public platform::Component {
public:
    void SetSlideControl(SlideControl* control) { _slideControl = control; }
    void SetPhysicsBody(platform::Rigidbody* body) { _physicsBody = body; }
    bool ShouldMove() const { return _shouldMove; }

public:
    void Awake() override;
    void FixedUpdate() override;

private:
    platform::Ref<SlideControl> _slideControl;
    platform::Ref<platform::Rigidbody> _physicsBody;
    bool _shouldMove = false;
    float _previousSlidePosition = 0.0f;
    float _currentSlidePosition = 0.0f;
};

}  // namespace KeldoGames::Kit
