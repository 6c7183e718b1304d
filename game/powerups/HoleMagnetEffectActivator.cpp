/*
 * Alternates the hole's magnet between on and resting while play runs. Update decides when to
 * switch on and schedules Deactivate, which stamps the time from which the next rest is measured.
 */
#include "game/powerups/HoleMagnetEffectActivator.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/hole/Hole.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

void HoleMagnetEffectActivator::Awake() {
    Singleton::Awake();
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) {
        _upgradeSubscription =
            upgrades->UpgradeEvent.Subscribe([this](HoleUpgradeType type, float value) { OnUpgrade(type, value); });
    }
}

void HoleMagnetEffectActivator::OnDestroySpecific() {
    // The pending call captures this, so it must not outlive the object.
    _deactivation.Kill();
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) upgrades->UpgradeEvent.Unsubscribe(_upgradeSubscription);
}

void HoleMagnetEffectActivator::OnUpgrade(HoleUpgradeType type, float) {
    // Only a flag is set, and Update consumes it. An upgrade made while the magnet is on therefore
    // waits for Deactivate and then skips the rest period.
    if (type == HoleUpgradeType::MagnetDistance) _immediateActivation = true;
}

bool HoleMagnetEffectActivator::IsUnlocked() const {
    const HoleUpgrades* upgrades = HoleUpgrades::Instance();
    return upgrades && upgrades->GetLevel(HoleUpgradeType::MagnetDistance) > 0;
}

float HoleMagnetEffectActivator::RemainedTime01() const {
    // With a period of 10, a last switch-off at 20 and the clock at 26, 4 s are left and the share
    // is 0.4.
    const float left = std::max(_lastDeactivationTime + static_cast<float>(_period) - platform::Time::GetTime(), 0.0f);
    return left / static_cast<float>(_period);
}

void HoleMagnetEffectActivator::Update() {
    const GameManager* game = GameManager::Instance();
    if (!game || !game->IsGameStarted()) {
        // Moving the stamp along while play is stopped makes a full rest follow the start.
        _lastDeactivationTime = platform::Time::GetTime();
        return;
    }
    if (_isActive || !IsUnlocked()) return;
    if (!_immediateActivation && platform::Time::GetTime() <= _lastDeactivationTime + static_cast<float>(_period)) return;

    _immediateActivation = false;
    _isActive = true;
    if (Hole* hole = Hole::Instance()) hole->ActivateMagnet();
    ++_activationCount;
    FiredEvent.Raise();
    _deactivation = platform::Tweens::DelayedCall(static_cast<float>(_duration), [this] { Deactivate(); }, true);
    _deactivation.SetLink(*this);
}

void HoleMagnetEffectActivator::Deactivate() {
    if (Hole* hole = Hole::Instance()) hole->DeactivateMagnet();
    _lastDeactivationTime = platform::Time::GetTime();
    _isActive = false;
}
