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

class Ball;

// Sends a wave of balls over the visible ground every cycle: a 10 s cooldown
// (cut short by a ball upgrade), a wave of BallCount balls that rolls for
// 10 s, their removal, and again. A level load removes the balls but keeps
// the cycle's phase.
class BallsCreater : public KeldoGames::Singleton<BallsCreater> {
public:
    static constexpr float CooldownSeconds = 10.0f;
    static constexpr float WaveSeconds = 10.0f;
    static constexpr float MaxRemovalDelay = 2.0f;

    // Raised once per wave that holds at least one ball (sound, play report).
    platform::Event<> FiredEvent;

    // The ball's template; set before the first enable.
    void Configure(platform::Prefab ballTemplate) { _ballTemplate = std::move(ballTemplate); }

    // 1 until the first cooldown starts, then that cooldown's share left.
    float RemainedTime01() const;
    // True once the first BallCount upgrade is made.
    bool IsUnlocked() const;
    // Waves with at least one ball since creation.
    int WaveCount() const { return _waveCount; }
    // The balls of the current wave that still exist.
    std::vector<Ball*> Balls() const;

    // Removes the current balls, each after a random delay of up to 2 s.
    void ResetBalls() { RemoveBalls(); }

    void Start() override;

protected:
    void Awake() override;
    void OnDestroySpecific() override;

private:
    platform::Routine Cycle();
    void OnUpgrade(HoleUpgradeType type, float value);
    void RemoveBalls();
    void CreateBalls();
    void CreateBall();

    platform::Prefab _ballTemplate;
    std::vector<platform::Ref<Ball>> _balls;
    std::shared_ptr<WaitForTimeStopHandler> _waitForTimeStopHandler;
    std::unique_ptr<WaitForTimeWithStopHandler> _waitForTimeWithStopHandler;
    platform::Subscription _upgradeSubscription;
    int _waveCount = 0;
};
