#pragma once
#include <glm/vec3.hpp>

#include "game/upgrades/HoleUpgradeType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

// One rolling ball of a wave: rolls along its heading at BallSpeed, spins its
// view, turns back at the screen's edges, knocks down the targets it touches
// and parts from the balls it meets.
//
// Two mends over the plain rules: a heading that comes out zero (two balls at
// one point) keeps the previous one, and the last crossed edge is forgotten
// once the ball is back inside the screen, so a ball sent back out over the
// same edge is turned again instead of rolling away for good.
class Ball : public platform::Component {
public:
    // The visible ball, a child of this object; set before the first enable.
    void Configure(platform::Transform* view);

    const glm::vec3& Direction() const { return _direction; }
    float Speed() const { return _speed; }
    const glm::vec3& LastOutOfScreenDirection() const { return _lastOutOfScreenDirection; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnDestroy() override;

private:
    void OnUpgrade(HoleUpgradeType upgradeType, float value);
    glm::vec3 OutOfScreenDirection();
    void OnDirectionChanged();

    platform::Transform* _view = nullptr;
    platform::Camera* _camera = nullptr;
    glm::vec3 _direction{0.0f, 0.0f, 1.0f};
    float _speed = 0.0f;
    glm::vec3 _lastOutOfScreenDirection{0.0f};
    platform::Subscription _upgradeSubscription;
};
