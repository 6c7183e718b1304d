/*
 * Converts the stick into velocity changes on a rigid body while its own component is enabled.
 * Awake fills in unset references, disables the component and subscribes to the control; a tap
 * enables it and OnRelease disables it. In between, FixedUpdate reads the stick once, giving x to
 * Turn and y to Move.
 */
#include "kit/movement/ThirdPersonMovement.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "kit/movement/GroundProbe.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Time.h"
#include "platform/physics/ForceMode.h"

namespace KeldoGames::Kit {

using namespace platform;

void ThirdPersonMovement::Awake() {
    if (!_thirdPersonControl) _thirdPersonControl = FindFirstObjectOfType<ThirdPersonControl>();
    if (!_physicsBody) _physicsBody = GetComponent<Rigidbody>();
    SetMovementEnabled(false);
    ThirdPersonControl* control = _thirdPersonControl.Get();
    if (!control) return;
    Ref<ThirdPersonMovement> self(this);
    control->MouseTapEvent.Subscribe([self](glm::vec3) {
        if (ThirdPersonMovement* m = self.Get()) m->SetMovementEnabled(true);
    });
    control->MouseReleaseEvent.Subscribe([self](glm::vec3) {
        if (ThirdPersonMovement* m = self.Get()) m->OnRelease();
    });
}

void ThirdPersonMovement::FixedUpdate() {
    ThirdPersonControl* control = _thirdPersonControl.Get();
    Rigidbody* body = _physicsBody.Get();
    if (!control || !body) return;
    const glm::vec3 stick = control->UIJoystickDirection();
    if (control->HasMoved()) Turn(*body, stick.x);
    Move(*body, stick.y);
}

void ThirdPersonMovement::Turn(Rigidbody& body, float x) {
    const float a = _speedFactor(std::fabs(x));
    const float sign = x >= 0.0f ? 1.0f : -1.0f;
    const glm::quat rotation = body.GetTransform().GetRotation();
    const glm::quat goal = Mathf::AngleAxis(sign * a * _maxRotateAngle, glm::vec3(0, 1, 0)) * rotation;
    // The exponential ties the share to the step length: with _rotationSpeed 35 and 0.02 s it is 1
    // - e^-0.7, about 0.50, so a full stick on the linear curve turns the 5 degree goal into a
    // step of about 2.5.
    const glm::quat step = glm::slerp(rotation, goal, 1.0f - std::exp(-_rotationSpeed * Time::FixedDeltaTime()));
    // The turn step's size in degrees serves as the angular speed (radians per
    // second) as it stands: the turning rates were tuned with it.
    const float theta = Mathf::Angle(rotation, step);
    body.SetAngularVelocity({0.0f, sign * theta, 0.0f});
}

void ThirdPersonMovement::Move(Rigidbody& body, float y) {
    // The curve sees only the size of y and the sign is put back afterwards: -0.5 on the linear
    // curve with _speed 2 gives -1, backwards.
    const float s = (y >= 0.0f ? 1.0f : -1.0f) * _speedFactor(std::fabs(y)) * _speed;
    const glm::vec3 forward = body.GetTransform().GetRotation() * glm::vec3(0, 0, 1);
    const glm::vec3 v = body.GetVelocity();
    body.AddForce({s * forward.x - v.x, 0.0f, s * forward.z - v.z}, ForceMode::VelocityChange);
}

void ThirdPersonMovement::OnRelease() {
    SetMovementEnabled(false);
    Rigidbody* body = _physicsBody.Get();
    if (!body) return;
    _grounded = ProbeGround(GetTransform(), _groundedLength, _groundedLayer);
    // In the air the vertical speed is kept, so letting go does not interrupt a fall.
    body->SetVelocity(_grounded ? glm::vec3(0.0f) : glm::vec3(0.0f, body->GetVelocity().y, 0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
}

}  // namespace KeldoGames::Kit
