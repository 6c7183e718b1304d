#pragma once
#include <cstdint>

#include "kit/input/ThirdPersonControl.h"
#include "kit/movement/SpeedCurve.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

namespace KeldoGames::Kit {

// Drives a rigid body like a vehicle from the on-screen joystick: forward and
// back with the stick's vertical part, turning with its horizontal part. Runs
// in the physics step, only while the pointer is down.
class ThirdPersonMovement : public platform::Component {
public:
    SpeedCurve _speedFactor = SpeedCurve::Linear();  // of the size of a stick component, 0 to 1
    float _speed = 2.0f;
    float _rotationSpeed = 35.0f;
    float _maxRotateAngle = 5.0f;
    float _groundedLength = 0.3f;
    std::uint32_t _groundedLayer = platform::LayerMask::Everything;

    bool IsGrounded() const { return _grounded; }
    void SetThirdPersonControl(ThirdPersonControl* control) { _thirdPersonControl = control; }
    void SetPhysicsBody(platform::Rigidbody* body) { _physicsBody = body; }

public:
    void Awake() override;
    void FixedUpdate() override;

private:
    void SetMovementEnabled(bool on) { SetEnabled(on); }
    void OnRelease();
    void Turn(platform::Rigidbody& body, float x);
    void Move(platform::Rigidbody& body, float y);

    platform::Ref<ThirdPersonControl> _thirdPersonControl;
    platform::Ref<platform::Rigidbody> _physicsBody;
    bool _grounded = false;
};

}  // namespace KeldoGames::Kit
