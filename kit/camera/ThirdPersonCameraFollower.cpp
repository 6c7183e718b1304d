/*
 * Each LateUpdate smooths the target's yaw, turns the offset by it, damps the position towards
 * that goal and then eases the rotation from the new position. The smoothed yaw and the velocity
 * carry over between frames, so Reset renews both along with the pose. Without a target the camera
 * stays where it is.
 */
#include "kit/camera/ThirdPersonCameraFollower.h"

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/SmoothDamp.h"
#include "platform/core/Time.h"

namespace KeldoGames::Kit {

using namespace platform;

void ThirdPersonCameraFollower::Awake() {
    if (const GameObject* target = _target.Get()) _newTargetRotation = target->GetTransform().GetRotation();
    _initialPosition = GetTransform().GetPosition();
    _initialRotation = GetTransform().GetRotation();
}

void ThirdPersonCameraFollower::Reset() {
    if (const GameObject* target = _target.Get()) _newTargetRotation = target->GetTransform().GetRotation();
    _velocity = glm::vec3(0.0f);
    GetTransform().SetPositionAndRotation(_initialPosition, _initialRotation);
}

void ThirdPersonCameraFollower::LateUpdate() {
    const GameObject* targetObject = _target.Get();
    if (!targetObject) return;
    const Transform& target = targetObject->GetTransform();
    const float dt = Time::DeltaTime();
    const glm::vec3 targetPosition = target.GetPosition();
    const glm::vec3 followed =
        targetPosition + target.Right() * _shift.x + target.Forward() * _shift.z + target.Up() * _shift.y;

    // The share applies per frame: at 0.5, a yaw 80 degrees off is 40 off after one frame and 20
    // after two.
    _newTargetRotation = glm::slerp(_newTargetRotation, target.GetRotation(), _rotationalFollow);
    // Keeps yaw alone, so a pitching or rolling target does not swing the offset up or sideways.
    _newTargetRotation = Mathf::Euler(0.0f, Mathf::EulerAngles(_newTargetRotation).y, 0.0f);
    const glm::vec3 goal = followed + _newTargetRotation * _offset;

    const glm::vec3 current = GetTransform().GetPosition();
    glm::vec3 position;
    position.x = SmoothDamp(current.x, goal.x, _velocity.x, _smoothDampXZ, SmoothDampUnlimited, dt);
    position.z = SmoothDamp(current.z, goal.z, _velocity.z, _smoothDampXZ, SmoothDampUnlimited, dt);
    // The band moves with the target: at height 10 with a limit of 8, a goal of 19 becomes 18.
    const float goalY = _minMaxY.Clamp(goal.y - targetPosition.y) + targetPosition.y;
    position.y = SmoothDamp(current.y, goalY, _velocity.y, _smoothDampY, SmoothDampUnlimited, dt);

    const glm::quat look = Mathf::LookRotation(followed + glm::vec3(0, _lookAtOffset, 0) - position);
    const glm::vec3 lookAngles = Mathf::EulerAngles(look);
    const glm::vec3 cameraAngles = Mathf::EulerAngles(GetTransform().GetRotation());
    // a and b differ only in yaw, so the first blend leaves the camera's pitch to the second one.
    const glm::quat a = Mathf::Euler(cameraAngles.x, cameraAngles.y, lookAngles.z);
    const glm::quat b = Mathf::Euler(cameraAngles.x, lookAngles.y, lookAngles.z);
    glm::quat rotation = glm::slerp(a, b, 1.0f - std::exp(-_rotationSpeedXZ * dt));
    // The exponential makes the blend depend on elapsed time: speed 10 over 0.1 seconds covers
    // about 63 percent of the turn.
    rotation = glm::slerp(rotation, look, 1.0f - std::exp(-_rotationSpeedY * dt));
    GetTransform().SetPositionAndRotation(position, rotation);
}

}  // namespace KeldoGames::Kit
