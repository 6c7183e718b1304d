/*
 * Runs an endless coroutine that waits out a cooldown, spawns a wave of balls, lets it roll and
 * removes it. Start launches the cycle; the upgrade event reaches into it only through the shared
 * stop handler, which ends the cooldown early. The spawned balls are held as references in _balls,
 * which CreateBall fills and RemoveBalls empties.
 */
#include "game/powerups/BallsCreater.h"

#include <glm/gtc/quaternion.hpp>

#include "game/flow/GameManager.h"
#include "game/hole/Helper.h"
#include "game/powerups/Ball.h"
#include "game/powerups/WaitForCondition.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace {
bool IsGameStarted() {
    const GameManager* game = GameManager::Instance();
    return game && game->IsGameStarted();
}
}  // namespace

void BallsCreater::Awake() {
    Singleton::Awake();
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) {
        _upgradeSubscription =
            upgrades->UpgradeEvent.Subscribe([this](HoleUpgradeType type, float value) { OnUpgrade(type, value); });
    }
}

void BallsCreater::OnDestroySpecific() {
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) upgrades->UpgradeEvent.Unsubscribe(_upgradeSubscription);
}

void BallsCreater::Start() { StartRoutine(Cycle()); }

float BallsCreater::RemainedTime01() const {
    // The finished wait object stays in place during the wave, until the next cooldown replaces
    // it.
    return _waitForTimeWithStopHandler ? _waitForTimeWithStopHandler->RemainedTime01() : 1.0f;
}

bool BallsCreater::IsUnlocked() const {
    const HoleUpgrades* upgrades = HoleUpgrades::Instance();
    return upgrades && upgrades->GetLevel(HoleUpgradeType::BallCount) > 0;
}

std::vector<Ball*> BallsCreater::Balls() const {
    std::vector<Ball*> balls;
    for (const platform::Ref<Ball>& ball : _balls) {
        if (ball) balls.push_back(ball.Get());
    }
    return balls;
}

platform::Routine BallsCreater::Cycle() {
    for (;;) {
        // Each cycle gets a fresh handler, so a stop asked for during a wave reaches the old one
        // and doesn't shorten the next cooldown.
        _waitForTimeStopHandler = std::make_shared<WaitForTimeStopHandler>();
        if (!IsGameStarted()) co_await WaitForCondition(IsGameStarted);
        _waitForTimeWithStopHandler = std::make_unique<WaitForTimeWithStopHandler>(CooldownSeconds, _waitForTimeStopHandler);
        co_await *_waitForTimeWithStopHandler;
        // Play may have ended during the cooldown, so it is checked again before balls appear.
        if (!IsGameStarted()) co_await WaitForCondition(IsGameStarted);
        CreateBalls();
        co_await platform::WaitForSeconds(WaveSeconds);
        RemoveBalls();
    }
}

void BallsCreater::OnUpgrade(HoleUpgradeType type, float) {
    const bool ballUpgrade = type == HoleUpgradeType::BallSize || type == HoleUpgradeType::BallSpeed ||
                             type == HoleUpgradeType::BallCount;
    if (ballUpgrade && _waitForTimeStopHandler) _waitForTimeStopHandler->Stop();
}

void BallsCreater::RemoveBalls() {
    for (platform::Ref<Ball>& ball : _balls) {
        // The delays are drawn per ball, so the wave thins out instead of vanishing in one frame.
        // The list is cleared at once, so Balls() no longer returns balls that are still waiting
        // for their removal.
        if (ball) platform::Destroy(ball->GetGameObject(), platform::Random::Range(0.0f, MaxRemovalDelay));
    }
    _balls.clear();
}

void BallsCreater::CreateBalls() {
    const HoleUpgrades* upgrades = HoleUpgrades::Instance();
    if (!upgrades) return;
    // The cast drops the fraction, so 3.9 gives 3 balls. With a count of 0 no wave is counted and
    // no event is raised, but the cycle still waits out WaveSeconds.
    const int count = static_cast<int>(upgrades->GetValue(HoleUpgradeType::BallCount));
    for (int i = 0; i < count; ++i) CreateBall();
    if (count > 0) {
        ++_waveCount;
        FiredEvent.Raise();
    }
}

void BallsCreater::CreateBall() {
    if (!_ballTemplate) return;
    // A random turn about the vertical axis gives each ball its own level heading, which
    // Ball::Start reads from the transform.
    const float angle = glm::radians(platform::Random::Range(0.0f, 360.0f));
    const glm::quat rotation = glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f));
    platform::GameObject& object =
        platform::Instantiate(_ballTemplate, Helper::GetVisibleRandomPositionOnGround(), rotation);
    if (Ball* ball = object.GetComponent<Ball>()) _balls.emplace_back(ball);
}
