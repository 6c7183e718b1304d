#pragma once
#include "framework/utilities/Singleton.h"
#include "game/upgrades/HoleUpgradeType.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

// Switches the hole's magnet on for a while, lets it rest, and switches it on
// again, for as long as play runs. Every magnet upgrade asks for a switch-on
// at the next chance, so the new pull shows at once.
class HoleMagnetEffectActivator : public KeldoGames::Singleton<HoleMagnetEffectActivator> {
public:
    // Raised at each switch-on (sound, play report).
    platform::Event<> FiredEvent;

    // Rest between two magnets (game clock) and how long one stays on (real
    // time), in seconds; set before Awake. The period must be positive.
    void Configure(int period, int duration) {
        _period = period;
        _duration = duration;
    }

    // Share of the current rest left: 1 while play waits to start, falling to
    // 0 as the rest runs out.
    float RemainedTime01() const;
    // True once the first magnet upgrade is made.
    bool IsUnlocked() const;
    bool IsActive() const { return _isActive; }
    // Switch-ons since creation.
    int ActivationCount() const { return _activationCount; }

    void Update() override;

protected:
    void Awake() override;
    void OnDestroySpecific() override;

private:
    void OnUpgrade(HoleUpgradeType type, float value);
    void Deactivate();

    int _period = 10;
    int _duration = 5;
    bool _isActive = false;
    float _lastDeactivationTime = 0.0f;
    bool _immediateActivation = false;
    int _activationCount = 0;
    platform::Tween _deactivation;
    platform::Subscription _upgradeSubscription;
};
