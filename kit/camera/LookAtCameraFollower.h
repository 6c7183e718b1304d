#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace KeldoGames::Kit {

// Keeps the camera at an offset from a target, smoothly, optionally turned
// with the target's heading or by fixed relative angles, and optionally
// looking at the target.
class LookAtCameraFollower : public platform::Component {
public:
    glm::vec3 _offset{0.0f, 11.0f, -10.0f};
    float _smoothTime = 0.2f;
    float _maxSpeed = 100.0f;
    bool _shouldFollow = false;
    bool _followX = true, _followY = true, _followZ = true;
    bool _hasRelativeRotation = false;
    glm::vec2 _relativeAngles{0.0f};  // x: about the camera's right axis, y: about the vertical
    bool _shouldLookAt = false;
    glm::vec3 _lookAtOffset{0.0f};
    bool _followRotationY = false;

    bool ShouldFollow() const { return _shouldFollow; }
    void SetTarget(platform::GameObject* target) { _target = target; }
    // Computes the goal and puts the camera there at once.
    void UpdatePositionImmediately();
    const glm::vec3& MoveToPosition() const { return _moveToPosition; }

public:
    void Awake() override;
    void Update() override;

private:
    glm::quat RelativeTurn() const;
    void ComputeGoal();
    void ApplyRotation();

    platform::Ref<platform::GameObject> _target;
    glm::vec3 _movementSmoothVelocity{0.0f};
    glm::vec3 _moveToPosition{0.0f};
    // The right axis the relative pitch turns about, taken at creation: the
    // right axis of a camera this component has already turned is yawed, so
    // from the second frame on the camera would roll and lose its pitch.
    glm::vec3 _rightAxis{1.0f, 0.0f, 0.0f};
};

}  // namespace KeldoGames::Kit
