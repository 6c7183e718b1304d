/*
 * Counts a target the first time one of its colliders enters the volume, schedules its removal and
 * tells subscribers such as CoinRewarder. The two position tests share the opening's world radius
 * and measure it horizontally; only IsOnTheWayDown also looks at height.
 */
#include "game/hole/UnderGroundTargetTrigger.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "game/targets/HoleTarget.h"
#include "game/upgrades/HoleUpgradeProgressBar.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

void UnderGroundTargetTrigger::OnTriggerEnter(platform::Collider& other) {
    HoleTarget* t = other.GetGameObject().GetComponentInParent<HoleTarget>();
    // A target with several colliders can enter more than once before DestroyDelay is over; the
    // mark set on the first entry keeps it from counting again.
    if (!t || t->IsCollected()) return;
    t->MarkAsCollected();
    GameManager* game = GameManager::Instance();
    if (game && game->IsGameStarted()) {
        if (HoleUpgradeProgressBar* bar = HoleUpgradeProgressBar::Instance()) bar->OnProgress(*t);
    }
    platform::Destroy(t->GetGameObject(), DestroyDelay);
    HoleTargetEnterEvent.Raise(*t);
}

float UnderGroundTargetTrigger::OpeningWorldRadius() const {
    return _openingRadius * std::abs(GetTransform().GetLossyScale().x);
}

bool UnderGroundTargetTrigger::IsUnderOpening(const glm::vec3& point) const {
    const glm::vec3 centre = GetTransform().GetPosition();
    const float dx = point.x - centre.x, dz = point.z - centre.z, r = OpeningWorldRadius();
    return dx * dx + dz * dz < r * r;
}

bool UnderGroundTargetTrigger::IsOnTheWayDown(const glm::vec3& point) const {
    if (!IsUnderOpening(point)) return false;
    // Without a collider on this object, its own height serves as the floor.
    float floor = GetTransform().GetPosition().y;
    if (const platform::Collider* volume = GetGameObject().GetComponent<platform::Collider>()) {
        glm::vec3 min, max;
        volume->GetBounds(min, max);
        floor = min.y;
    }
    return point.y > floor;
}
