#pragma once
#include <glm/vec3.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace KeldoGames::Kit {

// Drives a character's animator: the float "Speed" each frame (from its
// body's velocity, or from how far it moved), and the triggers "Dancing",
// "Death" and "Moving".
class HumanoidAnimationController : public platform::Component {
public:
    static int DancingId();
    static int DeathId();
    static int MovingId();
    static int SpeedId();

    void SetBody(platform::Rigidbody* body) { _body = body; }
    void SetAnimator(platform::Animator* animator) { _animator = animator; }
    float Speed() const { return _speed; }

    void PlayDancing();
    void PlayDeath();
    void PlayIdle();

public:
    void Awake() override;
    void Update() override;

private:
    platform::Ref<platform::Rigidbody> _body;
    platform::Ref<platform::Animator> _animator;
    float _speed = 0.0f;
    glm::vec3 _previousPosition{0.0f};
};

}  // namespace KeldoGames::Kit
