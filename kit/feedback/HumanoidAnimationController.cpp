/*
 * Feeds the animator a speed every frame and fires its triggers on request. The speed comes from
 * the rigidbody if there is one, otherwise from the distance moved since the last frame. Without
 * an animator the speed is still computed, and the Play methods do nothing.
 */
#include "kit/feedback/HumanoidAnimationController.h"

#include <glm/geometric.hpp>

#include "platform/core/Time.h"

namespace KeldoGames::Kit {

using namespace platform;

// The name is hashed once, on first use, and the id is kept; the three below do the same.
int HumanoidAnimationController::DancingId() {
    static const int id = Animator::StringToHash("Dancing");
    return id;
}
int HumanoidAnimationController::DeathId() {
    static const int id = Animator::StringToHash("Death");
    return id;
}
int HumanoidAnimationController::MovingId() {
    static const int id = Animator::StringToHash("Moving");
    return id;
}
int HumanoidAnimationController::SpeedId() {
    static const int id = Animator::StringToHash("Speed");
    return id;
}

void HumanoidAnimationController::Awake() {
    // An animator assigned earlier is kept.
    if (!_animator) _animator = GetComponent<Animator>();
    // Without this the first speed would be measured from the field's initial value.
    _previousPosition = GetTransform().GetPosition();
}

void HumanoidAnimationController::Update() {
    if (const Rigidbody* body = _body.Get()) {
        _speed = glm::length(body->GetVelocity());
    } else {
        const glm::vec3 position = GetTransform().GetPosition();
        const float dt = Time::DeltaTime();
        // A frame without time (paused) keeps the last speed instead of 0/0.
        if (dt > 0.0f) _speed = glm::distance(position, _previousPosition) / dt;
        _previousPosition = position;
    }
    if (Animator* animator = _animator.Get()) animator->SetFloat(SpeedId(), _speed);
}

void HumanoidAnimationController::PlayDancing() {
    if (Animator* a = _animator.Get()) a->SetTrigger(DancingId());
}
void HumanoidAnimationController::PlayDeath() {
    if (Animator* a = _animator.Get()) a->SetTrigger(DeathId());
}
void HumanoidAnimationController::PlayIdle() {
    // Idle has no trigger of its own: it fires "Moving".
    if (Animator* a = _animator.Get()) a->SetTrigger(MovingId());
}

}  // namespace KeldoGames::Kit
