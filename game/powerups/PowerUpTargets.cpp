/*
 * Helps power-ups find the figure behind a physics hit and leave alone one the hole already has.
 */
#include "game/powerups/PowerUpTargets.h"

#include "game/hole/Hole.h"
#include "game/targets/HoleTarget.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"

HoleTarget* PowerUpTargets::Of(const platform::Collider& collider) {
    return collider.GetGameObject().GetComponentInParent<HoleTarget>();
}

bool PowerUpTargets::IsTakenByHole(const HoleTarget& target) {
    if (target.IsCollected() || target.IsBeingPulled()) return true;
    static const int holeLayer = platform::LayerMask::NameToLayer("TargetInHole");
    const auto& colliders = target.RagdollColliders();
    // The first ragdoll collider stands for the whole set, because HoleTarget moves its colliders
    // to a new layer together. A negative number means the layer does not exist.
    if (holeLayer >= 0 && !colliders.empty() && colliders.front()->GetGameObject().GetLayer() == holeLayer) return true;
    const Hole* hole = Hole::Instance();
    return hole && target.GetTransform().GetParent() && target.GetTransform().IsChildOf(hole->GetTransform());
}
