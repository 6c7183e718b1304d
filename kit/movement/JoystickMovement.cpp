/*
 * Steers a rigid body by switching its own component on and off. Awake fills in references that
 * were not set, disables the component and subscribes to the control, so that a tap starts the
 * work of FixedUpdate. OnRelease ends the run and stops the body.
 */
#include "kit/movement/JoystickMovement.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "kit/movement/GroundProbe.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/ForceMode.h"

namespace KeldoGames::Kit {

using platform::Mathf::LookRotation;

void JoystickMovement::Awake() {
    if (!_joystickControl) _joystickControl = platform::FindFirstObjectOfType<JoystickControl>();
    if (!_physicsBody) _physicsBody = GetComponent<platform::Rigidbody>();
    SetMovementEnabled(false);
    JoystickControl* control = _joystickControl.Get();
    if (!control) return;
    platform::Ref<JoystickMovement> self(this);
    control->MouseTapEvent.Subscribe([self](glm::vec3) {
        if (JoystickMovement* m = self.Get()) m->SetMovementEnabled(true);
    });
    control->MouseReleaseEvent.Subscribe([self](glm::vec3) {
        if (JoystickMovement* m = self.Get()) m->OnRelease();
    });
}

void JoystickMovement::FixedUpdate() {
    JoystickControl* control = _joystickControl.Get();
    platform::Rigidbody* body = _physicsBody.Get();
    if (!control || !body) return;
    const glm::vec3 direction = control->Direction();
    if (control->HasMoved()) {
        platform::Transform& t = body->GetTransform();
        // Each physics step closes a fifth of the turn that remains, so after three steps 0.8^3,
        // about half of it, is left.
        t.SetRotation(glm::slerp(t.GetRotation(), LookRotation(direction, glm::vec3(0, 1, 0)), 0.2f));
    }
    const float s = std::max(_speedFactor(control->DistanceFactor()) * _speed, 0.0f);
    const glm::vec3 v = body->GetVelocity();
    // The change is target minus current velocity: s * direction.x of 2 against v.x of 0.5 adds
    // 1.5. The y part is 0 so that falling is left to the physics.
    body->AddForce({s * direction.x - v.x, 0.0f, s * direction.z - v.z}, platform::ForceMode::VelocityChange);
}

void JoystickMovement::OnRelease() {
    SetMovementEnabled(false);
    platform::Rigidbody* body = _physicsBody.Get();
    if (!body) return;
    const bool grounded = ProbeGround(GetTransform(), _groundedLength, _groundedLayer);
    body->SetVelocity(grounded ? glm::vec3(0.0f) : glm::vec3(0.0f, body->GetVelocity().y, 0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
}

}  // namespace KeldoGames::Kit
