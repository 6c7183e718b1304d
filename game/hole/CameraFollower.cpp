/*
 * Computes a goal position from the target and glides the camera's own transform to it after the
 * frame's other movement. ComputeGoal only stores the goal; LateUpdate approaches it by damping,
 * and UpdatePositionImmediately jumps to it. The damping speed is kept between frames.
 */
#include "game/hole/CameraFollower.h"

#include <algorithm>

#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/GameObject.h"
#include "platform/core/SmoothDamp.h"
#include "platform/core/Time.h"

using namespace platform;

void CameraFollower::Configure(Transform* target, Settings settings) {
    _target.Reset(target ? &target->GetGameObject() : nullptr);
    _settings = std::move(settings);
    ComputeGoal();
}

void CameraFollower::Awake() { ComputeGoal(); }

void CameraFollower::ComputeGoal() {
    GameObject* target = _target.Get();
    // Without a target the last goal stays, and the camera settles there.
    if (!target) return;
    glm::vec3 p = target->GetTransform().GetPosition();
    // An axis that is not followed counts as 0, so the goal on it is the scaled offset alone.
    glm::vec3 follow{_settings.followX ? p.x : 0.0f, _settings.followY ? p.y : 0.0f, _settings.followZ ? p.z : 0.0f};
    float f = 1.0f;
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance(); upgrades && !_settings.holeSizeFactors.empty()) {
        int level = upgrades->GetLevel(HoleUpgradeType::Size);
        // A table longer than the factors keeps the widest view rather than reading past them.
        level = std::clamp(level, 0, static_cast<int>(_settings.holeSizeFactors.size()) - 1);
        // With factors 1, 1.2 and 1.5, level 5 is cut to index 2, and the offset (0, 11, -10)
        // becomes (0, 16.5, -15).
        f = _settings.holeSizeFactors[static_cast<std::size_t>(level)];
    }
    _moveToPosition = follow + _settings.offset * f;
}

void CameraFollower::LateUpdate() {
    // Turning the following off freezes the goal, not the camera, which still glides to the last
    // one.
    if (_settings.shouldFollow) ComputeGoal();
    Transform& t = GetTransform();
    t.SetPosition(SmoothDamp(t.GetPosition(), _moveToPosition, _smoothVelocity, _settings.smoothTime,
                             _settings.maxSpeed, Time::DeltaTime()));
}

void CameraFollower::UpdatePositionImmediately() {
    ComputeGoal();
    GetTransform().SetPosition(_moveToPosition);
    // Speed left from the glide would carry the camera past the goal in the next LateUpdate.
    _smoothVelocity = glm::vec3(0.0f);
}
