#include "game/flow/GameManager.h"

#include "game/flow/LevelManager.h"
#include "game/flow/LevelTimer.h"
#include "game/flow/UIController.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"

namespace {
// Frames 0 to 30 never start play: a press carried over from launching the
// game must not count as the first touch.
constexpr int FirstTouchFrame = 30;
}  // namespace

void GameManager::OnEnable() {
    if (_subscribed) return;
    _subscribed = true;
    platform::Time::SetTargetFrameRate(60);
    _uiController = UIController::Instance();
    _levelManager = LevelManager::Instance();

    _uiController->NextLevelBtnClickedEvent.Subscribe([this] { OnNextLevel(); });
    _uiController->ReplayBtnClickedEvent.Subscribe([this] { OnReplay(); });
    _levelManager->LevelProgressUpdateEvent.Subscribe([this](float p) { OnProgress(p); });
    _levelManager->LevelUpEvent.Subscribe([this](int next) { OnLevelUp(next); });
    _levelManager->LevelFailedEvent.Subscribe([this] { OnGameOver(); });

    _levelManager->LoadLevel(_levelManager->CurrentLevelIndex());
    _uiController->ShowTutorial();
    _uiController->SetLevel(_levelManager->CurrentLevelIndex() + 1);
}

void GameManager::Update() {
    // Only held, not newly pressed: a touch begun before frame 31 and still held starts play.
    if (platform::Time::FrameCount() <= FirstTouchFrame || !platform::Input::GetMouseButton(0)) return;
    SetUpdateEnabled(false);  // the first touch happens once per run
    _uiController->HideTutorial();
    StartGame();
}

void GameManager::StartGame() {
    _isGameStarted = true;
    LevelTimer* timer = LevelTimer::Instance();
    timer->ResetTimer();
    timer->StartTimer();
    _uiController->SetLevel(_levelManager->CurrentLevelIndex() + 1);
    LevelStartEvent.Raise(_levelManager->CurrentLevelIndex());
}

void GameManager::OnNextLevel() {
    _levelManager->LoadNextLevel();
    StartGame();
}

void GameManager::OnReplay() {
    LevelRestartEvent.Raise(_levelManager->CurrentLevelIndex());
    _levelManager->LoadLevel(_levelManager->CurrentLevelIndex());
    StartGame();
}

void GameManager::OnProgress(float progress) { _uiController->SetLevelProgress(progress); }

void GameManager::OnLevelUp(int /*nextLevelIndex*/) {
    // The event carries the index of the level just won; the manager advances
    // its own index only when the player asks for the next level.
    _isGameStarted = false;
    LevelTimer::Instance()->StopTimer();
    _uiController->ShowLevelUp();
    LevelCompletedEvent.Raise(_levelManager->CurrentLevelIndex());
}

void GameManager::OnGameOver() {
    _isGameStarted = false;
    LevelTimer::Instance()->StopTimer();
    _uiController->ShowGameOver();
    LevelFailEvent.Raise(_levelManager->CurrentLevelIndex());
}
