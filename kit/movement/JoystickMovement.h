#pragma once
#include <cstdint>

#include "kit/input/JoystickControl.h"
#include "kit/movement/SpeedCurve.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

namespace KeldoGames::Kit {

// Runs and turns a rigid body along the floating joystick, in the physics
// step, only while the pointer is down.
class JoystickMovement : public platform::Component {
public:
    SpeedCurve _speedFactor = SpeedCurve::Linear();  // of the joystick's DistanceFactor
    float _speed = 2.0f;
    float _groundedLength = 0.3f;
    std::uint32_t _groundedLayer = platform::LayerMask::Everything;

    void SetJoystickControl(JoystickControl* control) { _joystickControl = control; }
    void SetPhysicsBody(platform::Rigidbody* body) { _physicsBody = body; }

public:
    void Awake() override;
    void FixedUpdate() override;

private:
    void SetMovementEnabled(bool on) { SetEnabled(on); }
    void OnRelease();

    platform::Ref<JoystickControl> _joystickControl;
    platform::Ref<platform::Rigidbody> _physicsBody;
};

}  // namespace KeldoGames::Kit
