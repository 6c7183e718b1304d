/*
 * Works in two steps: a goal position built from the target and a turned offset, then a rotation.
 * Update recomputes the goal only while _shouldFollow is set; otherwise the camera still glides to
 * the last goal. Rotation comes after the move, so looking at the target uses the new position.
 */
#include "kit/camera/LookAtCameraFollower.h"

#include <glm/geometric.hpp>

#include "platform/core/MathUtil.h"
#include "platform/core/SmoothDamp.h"
#include "platform/core/Time.h"

namespace KeldoGames::Kit {

using namespace platform;

void LookAtCameraFollower::Awake() {
    _rightAxis = GetTransform().Right();
    ComputeGoal();
    ApplyRotation();
}

void LookAtCameraFollower::Update() {
    if (_shouldFollow) ComputeGoal();
    Transform& t = GetTransform();
    t.SetPosition(SmoothDamp(t.GetPosition(), _moveToPosition, _movementSmoothVelocity, _smoothTime, _maxSpeed,
                             Time::DeltaTime()));
    ApplyRotation();
}

void LookAtCameraFollower::UpdatePositionImmediately() {
    ComputeGoal();
    GetTransform().SetPosition(_moveToPosition);
    // Leftover velocity would push the camera off the goal on the next Update.
    _movementSmoothVelocity = glm::vec3(0.0f);
}

glm::quat LookAtCameraFollower::RelativeTurn() const {
    if (!_hasRelativeRotation) return glm::quat(1, 0, 0, 0);
    // The right-hand factor acts first: pitch about the stored axis, then yaw about the vertical.
    return Mathf::AngleAxis(_relativeAngles.y, glm::vec3(0, 1, 0)) * Mathf::AngleAxis(_relativeAngles.x, _rightAxis);
}

void LookAtCameraFollower::ComputeGoal() {
    const GameObject* target = _target.Get();
    if (!target) return;
    glm::vec3 followed = target->GetTransform().GetPosition();
    // An axis that is not followed counts as world 0, so the offset alone sets it.
    if (!_followX) followed.x = 0.0f;
    if (!_followY) followed.y = 0.0f;
    if (!_followZ) followed.z = 0.0f;
    glm::quat heading(1, 0, 0, 0);
    if (_shouldLookAt && _followRotationY) {
        heading = Mathf::AngleAxis(Mathf::EulerAngles(target->GetTransform().GetRotation()).y, glm::vec3(0, 1, 0));
    }
    // A quarter-turn heading carries the offset (0, 11, -10) to (-10, 11, 0).
    _moveToPosition = followed + (RelativeTurn() * heading) * _offset;
}

void LookAtCameraFollower::ApplyRotation() {
    Transform& t = GetTransform();
    // Looking at the target takes precedence; the relative angles then shape only the goal
    // position.
    if (_shouldLookAt) {
        const GameObject* target = _target.Get();
        if (!target) return;
        const glm::vec3 toTarget = target->GetTransform().GetPosition() + _lookAtOffset - t.GetPosition();
        const float distance = glm::length(toTarget);
        const glm::vec3 forward = distance > 1e-5f ? toTarget / distance : glm::vec3(0.0f);
        t.SetRotation(Mathf::LookRotation(forward, glm::vec3(0, 1, 0)));
    } else if (_hasRelativeRotation) {
        t.SetRotation(RelativeTurn());
    }
}

}  // namespace KeldoGames::Kit
