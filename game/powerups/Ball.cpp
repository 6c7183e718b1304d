/*
 * Moves a ball along its transform's forward direction, and turns it at the screen's edges and
 * when it touches another ball. Edge and ball contacts both write _direction and then call
 * OnDirectionChanged, which turns the transform; Update moves by the transform alone, so a new
 * _direction has no effect without that call. Speed and size are read from HoleUpgrades in Start
 * and kept current by its event.
 */
#include "game/powerups/Ball.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/powerups/PowerUpTargets.h"
#include "game/targets/HoleTarget.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace {
constexpr glm::vec3 Left{-1.0f, 0.0f, 0.0f};
constexpr glm::vec3 Right{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 Back{0.0f, 0.0f, -1.0f};
constexpr glm::vec3 Forward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
constexpr float BallKnockStandUpDelay = 1.5f;
}  // namespace

void Ball::Configure(platform::Transform* view) { _view = view; }

void Ball::Start() {
    _camera = platform::Camera::Main();
    _direction = GetTransform().Forward();
    // The heading stays on the ground plane. A ball that faces straight up or down has nothing
    // left after flattening, and normalizing a zero vector would give NaN, so Forward stands in.
    _direction.y = 0.0f;
    if (glm::length(_direction) <= 1e-5f) _direction = Forward;
    _direction = glm::normalize(_direction);
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) {
        _speed = upgrades->GetValue(HoleUpgradeType::BallSpeed);
        GetTransform().SetLocalScale(glm::vec3(upgrades->GetValue(HoleUpgradeType::BallSize)));
        _upgradeSubscription = upgrades->UpgradeEvent.Subscribe(
            [this](HoleUpgradeType type, float value) { OnUpgrade(type, value); });
    }
}

void Ball::OnDestroy() {
    // The subscribed lambda holds this, so it must be gone before the ball is.
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) upgrades->UpgradeEvent.Unsubscribe(_upgradeSubscription);
}

void Ball::OnUpgrade(HoleUpgradeType upgradeType, float value) {
    if (upgradeType == HoleUpgradeType::BallSize) {
        GetTransform().SetLocalScale(glm::vec3(value));
    } else if (upgradeType == HoleUpgradeType::BallSpeed) {
        _speed = value;
    }
}

void Ball::Update() {
    const glm::vec3 side = OutOfScreenDirection();
    // Exact comparison works because OutOfScreenDirection returns these very constants or zero.
    // Left and right mirror x, front and back mirror z: a heading of (0.6, 0, 0.8) that leaves on
    // the right becomes (-0.6, 0, 0.8).
    if (side == Right || side == Left) {
        _direction.x = -_direction.x;
        OnDirectionChanged();
    } else if (side == Forward || side == Back) {
        _direction.z = -_direction.z;
        OnDirectionChanged();
    }

    const float dt = platform::Time::DeltaTime();
    platform::Transform& transform = GetTransform();
    transform.SetPosition(transform.GetPosition() + transform.Forward() * (_speed * dt));

    if (_view) {
        // The spin is divided by the view's world scale, so a bigger ball turns more slowly, and a
        // zero scale must be kept out. At speed 3, a frame of 0.02 s and scale 1.5, the turn is 3
        // * 180 * 0.02 / 1.5 = 7.2 degrees.
        const float scale = _view->GetLossyScale().x;
        if (scale > 0.0f) {
            const float degrees = _speed * 180.0f * dt / scale;
            const glm::quat spin = glm::angleAxis(glm::radians(degrees), transform.Right());
            _view->SetRotation(spin * _view->GetRotation());
        }
    }
}

glm::vec3 Ball::OutOfScreenDirection() {
    if (!_camera) return glm::vec3(0.0f);
    const glm::vec3 p = _camera->WorldToScreenPoint(GetTransform().GetPosition());
    const float width = static_cast<float>(_camera->GetPixelWidth());
    const float height = static_cast<float>(_camera->GetPixelHeight());
    glm::vec3 side(0.0f);
    // The edge reported last is not reported again while the ball is still outside it. With p.x at
    // -3 the heading flips inward; if p.x is -1 on the next frame, a second report would flip it
    // outward again.
    if (p.x < 0.0f && _lastOutOfScreenDirection != Left) {
        side = Left;
    } else if (p.x > width && _lastOutOfScreenDirection != Right) {
        side = Right;
    } else if (p.y < 0.0f && _lastOutOfScreenDirection != Back) {
        side = Back;
    } else if (p.y > height && _lastOutOfScreenDirection != Forward) {
        side = Forward;
    }
    if (side != glm::vec3(0.0f)) {
        _lastOutOfScreenDirection = side;
    } else if (p.x >= 0.0f && p.x <= width && p.y >= 0.0f && p.y <= height) {
        // Back inside: the edge may be crossed again (else a ball sent back
        // out over it by another ball would roll away for good).
        _lastOutOfScreenDirection = glm::vec3(0.0f);
    }
    return side;
}

void Ball::OnDirectionChanged() {
    // No heading to look along: keep the one the ball has.
    if (glm::length(glm::vec3(_direction.x, 0.0f, _direction.z)) <= 1e-5f) return;
    platform::Transform& transform = GetTransform();
    // The view is detached while the body turns and then put back with its world pose kept, so the
    // rolled orientation doesn't jump with the new heading.
    if (_view) _view->SetParent(nullptr, true);
    transform.SetRotation(platform::Mathf::LookRotation(glm::normalize(glm::vec3(_direction.x, 0.0f, _direction.z)), Up));
    if (_view) _view->SetParent(&transform, true);
}

void Ball::OnTriggerEnter(platform::Collider& other) {
    if (HoleTarget* target = PowerUpTargets::Of(other)) {
        // Targets the hole has already taken are left alone, so the ball doesn't interfere with
        // them.
        if (PowerUpTargets::IsTakenByHole(*target)) return;
        target->BecomeRagdoll(false);
        target->StandUp(BallKnockStandUpDelay);
        return;
    }
    if (const Ball* ball = other.GetGameObject().GetComponent<Ball>()) {
        // Only this ball's heading changes here. At (3, 0, 4) against a ball at the origin, away
        // has length 5 and the heading becomes (0.6, 0, 0.8).
        glm::vec3 away = GetTransform().GetPosition() - ball->GetTransform().GetPosition();
        away.y = 0.0f;
        // Two balls at one point give no heading: keep the current one.
        if (glm::length(away) <= 1e-5f) return;
        _direction = glm::normalize(away);
        OnDirectionChanged();
    }
}
