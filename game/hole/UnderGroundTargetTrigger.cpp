/*
 * Takes in a target the first time one of its colliders gets below the ground and passes it on to
 * the upgrade bar and to the event's subscribers.
 */
#include "game/hole/UnderGroundTargetTrigger.h"

#include "game/flow/GameManager.h"
#include "game/targets/HoleTarget.h"
#include "game/upgrades/HoleUpgradeProgressBar.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

void UnderGroundTargetTrigger::OnTriggerEnter(platform::Collider& other) {
    HoleTarget* t = other.GetGameObject().GetComponentInParent<HoleTarget>();
    if (!t || t->IsCollected()) return;
    // Set before the rest, so the target's other colliders stop at the check above.
    t->MarkAsCollected();
    GameManager* game = GameManager::Instance();
    if (game && game->IsGameStarted()) {
        if (HoleUpgradeProgressBar* bar = HoleUpgradeProgressBar::Instance()) bar->OnProgress(*t);
    }
    platform::Destroy(t->GetGameObject(), DestroyDelay);
    HoleTargetEnterEvent.Raise(*t);
}
