#include "game/hole/HoleTargetWarningTrigger.h"

#include "game/targets/HoleTarget.h"
#include "platform/physics/Collider.h"

void HoleTargetWarningTrigger::OnTriggerStay(platform::Collider& other) {
    // Only the collider on the target's own root: a ragdoll's parts do not flee.
    if (HoleTarget* t = other.GetGameObject().GetComponent<HoleTarget>()) t->RunFromHole();
}
