#pragma once
#include <memory>
#include <vector>

#include "framework/utilities/Singleton.h"
#include "game/powerups/WaitForTimeStopHandler.h"
#include "game/powerups/WaitForTimeWithStopHandler.h"
#include "game/upgrades/HoleUpgradeType.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

// Drops a rocket on a random visible ground spot at RocketFrequency rockets
// per second of play, once the first RocketFrequency upgrade is made. A rocket
// upgrade ends the current cooldown, so the next rocket falls at once.
// Rockets are kept and launched again once landed and their blast is over.
class Rocket;

class RocketsCreator : public KeldoGames::Singleton<RocketsCreator> {
public:
    static constexpr float DropHeight = 10.0f;

    // Raised at each launch (sound, play report).
    platform::Event<> FiredEvent;

    // The rocket's template; set before the first enable.
    void Configure(platform::Prefab rocketTemplate) { _rocketTemplate = std::move(rocketTemplate); }

    // 1 until the first cooldown starts, then that cooldown's share left.
    float RemainedTime01() const;
    // True once the first RocketFrequency upgrade is made.
    bool IsUnlocked() const;
    // Rockets launched since creation.
    int RocketCount() const { return _rocketCount; }

    void Start() override;
    void LateUpdate() override;

protected:
    void Awake() override;
    void OnDestroySpecific() override;

private:
    platform::Routine Cycle();
    void OnUpgrade(HoleUpgradeType type, float value);
    void CreateRocket();

    platform::Prefab _rocketTemplate;
    // Every rocket built: a launch sends a landed one whose blast is over
    // again before it builds another.
    std::vector<platform::Ref<Rocket>> _kept;
    std::shared_ptr<WaitForTimeStopHandler> _waitForTimeStopHandler;
    std::unique_ptr<WaitForTimeWithStopHandler> _waitForTimeWithStopHandler;
    platform::Subscription _upgradeSubscription;
    int _rocketCount = 0;
};
