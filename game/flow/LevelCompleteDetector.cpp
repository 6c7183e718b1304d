#include "game/flow/LevelCompleteDetector.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTimer.h"
#include "game/hole/Hole.h"
#include "game/targets/HoleTargetsGrid.h"

int LevelCompleteDetector::ComputeGoal(int winPercent, int pointsSum) {
    // Single precision, as the designers' numbers were tuned with it.
    const float share = static_cast<float>(winPercent) / 100.0f * static_cast<float>(pointsSum);
    const int rounded = static_cast<int>(std::nearbyint(share));  // halves to even in the default mode
    return rounded / 10 * 10;
}

void LevelCompleteDetector::Awake() {
    Singleton::Awake();
    LevelTimer::Instance()->ExpireEvent.Subscribe([this] { OnTimerExpired(); });
}

void LevelCompleteDetector::Init() {
    _pointsCountToWin =
        ComputeGoal(LevelManager::Instance()->CurrentLevelData().winPercent, HoleTargetsGrid::Instance()->TargetsPointsSum());
}

void LevelCompleteDetector::Update() {
    if (!GameManager::Instance()->IsGameStarted()) return;
    const float ratio =
        static_cast<float>(Hole::Instance()->AccumulatedPoints()) / static_cast<float>(_pointsCountToWin);
    // A goal of 0 gives no finite ratio: the level is won at once.
    const float p = std::isfinite(ratio) ? std::min(ratio, 1.0f) : 1.0f;
    LevelProgressUpdateEvent.Raise(p);
    if (p == 1.0f) LevelCompletedEvent.Raise();
}

void LevelCompleteDetector::OnTimerExpired() {
    if (GameManager::Instance()->IsGameStarted()) LevelFailedEvent.Raise();
}
