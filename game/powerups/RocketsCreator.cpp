/*
 * Drops rockets from one endless routine: it waits until the game runs and rockets are unlocked,
 * sits out a cooldown, then launches and starts over. Upgrade events reach that routine only
 * through the shared stop handle, which ends the cooldown it belongs to. A launch reuses a kept
 * rocket that is ready before it builds another, and the late update ends the explosions of
 * rockets that have landed.
 */
#include "game/powerups/RocketsCreator.h"

#include "game/flow/GameManager.h"
#include "game/hole/Helper.h"
#include "game/powerups/Rocket.h"
#include "game/powerups/WaitForCondition.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {
bool IsGameStarted() {
    const GameManager* game = GameManager::Instance();
    return game && game->IsGameStarted();
}
}  // namespace

void RocketsCreator::Awake() {
    Singleton::Awake();
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) {
        _upgradeSubscription =
            upgrades->UpgradeEvent.Subscribe([this](HoleUpgradeType type, float value) { OnUpgrade(type, value); });
    }
}

void RocketsCreator::OnDestroySpecific() {
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) upgrades->UpgradeEvent.Unsubscribe(_upgradeSubscription);
}

void RocketsCreator::Start() { StartRoutine(Cycle()); }

// A finished cooldown stays in place until the next one is built, so this reads 0, not 1, while a
// rocket is held back by a stopped game.
float RocketsCreator::RemainedTime01() const {
    return _waitForTimeWithStopHandler ? _waitForTimeWithStopHandler->RemainedTime01() : 1.0f;
}

bool RocketsCreator::IsUnlocked() const {
    const HoleUpgrades* upgrades = HoleUpgrades::Instance();
    return upgrades && upgrades->GetLevel(HoleUpgradeType::RocketFrequency) > 0;
}

platform::Routine RocketsCreator::Cycle() {
    for (;;) {
        // Made before the waits below, so an upgrade that arrives during them already stops this
        // turn's cooldown: the upgrade that unlocks rockets brings the first one down without a
        // full wait.
        _waitForTimeStopHandler = std::make_shared<WaitForTimeStopHandler>();
        if (!IsGameStarted()) co_await WaitForCondition(IsGameStarted);
        if (!IsUnlocked()) co_await WaitForCondition([this] { return IsUnlocked(); });
        // Read anew each turn, so a changed rate counts from the next cooldown on; 0.5 rockets per
        // second gives a wait of 1 / 0.5 = 2 seconds.
        const float rate = HoleUpgrades::Instance()->GetValue(HoleUpgradeType::RocketFrequency);
        _waitForTimeWithStopHandler = std::make_unique<WaitForTimeWithStopHandler>(1.0f / rate, _waitForTimeStopHandler);
        co_await *_waitForTimeWithStopHandler;
        // The game may have stopped during the cooldown; the rocket then waits for it to run
        // again.
        if (!IsGameStarted()) co_await WaitForCondition(IsGameStarted);
        CreateRocket();
    }
}

void RocketsCreator::OnUpgrade(HoleUpgradeType type, float) {
    const bool rocketUpgrade = type == HoleUpgradeType::RocketRadius || type == HoleUpgradeType::RocketFrequency;
    if (rocketUpgrade && _waitForTimeStopHandler) _waitForTimeStopHandler->Stop();
}

void RocketsCreator::LateUpdate() {
    // Handles are purged only at a launch, so one may be empty here.
    for (const platform::Ref<Rocket>& rocket : _kept)
        if (rocket) rocket->SwitchOffExplosionIfDue();
}

void RocketsCreator::CreateRocket() {
    if (!_rocketTemplate) return;
    // A level load's sweep may have taken kept rockets: their handles test empty.
    std::erase_if(_kept, [](const platform::Ref<Rocket>& kept) { return !kept; });
    Rocket* ready = nullptr;
    // The purge above left no empty handle, so each can be used without a test.
    for (const platform::Ref<Rocket>& kept : _kept) {
        if (kept->IsReady()) {
            ready = kept.Get();
            break;
        }
    }
    const glm::vec3 drop = Helper::GetVisibleRandomPositionOnGround() + glm::vec3(0.0f, DropHeight, 0.0f);
    if (ready) {
        ready->Relaunch(drop);
    } else {
        platform::GameObject& object = platform::Instantiate(_rocketTemplate);
        object.GetTransform().SetPosition(drop);
        if (Rocket* rocket = object.GetComponent<Rocket>()) {
            // Must be set before the blast, or the rocket would be destroyed instead of switched
            // off for another launch.
            rocket->SetKept(true);
            _kept.emplace_back(rocket);
        }
    }
    // Counted before the event, so a listener that reads RocketCount sees this launch included.
    ++_rocketCount;
    FiredEvent.Raise();
}
