#include "game/flow/LevelManager.h"

#include <algorithm>

#include "game/flow/LevelCompleteDetector.h"
#include "game/flow/LevelDataProvider.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/LevelTimer.h"
#include "game/flow/UIController.h"
#include "game/hole/Hole.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "game/upgrades/HoleUpgradeProgressBar.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

void LevelManager::Awake() {
    // No base registration: the manager becomes the instance at its first lookup.
    // A damaged or hand-edited store may hold a negative level; play starts at the first.
    _currentLevelIndex = std::clamp(platform::PlayerPrefs::GetInt(CurrentLevelKey, 0), 0, MaxLevelIndex);
    if (_startLevelOverride >= 0) _currentLevelIndex = std::min(_startLevelOverride, MaxLevelIndex);

    _levelLoader = GetGameObject().GetComponent<LevelLoader>();
    _levelDataProvider = GetGameObject().GetComponent<LevelDataProvider>();
    _levelCompleteDetector = GetGameObject().GetComponent<LevelCompleteDetector>();
    _levelCompleteDetector->LevelCompletedEvent.Subscribe([this] { OnLevelCompleted(); });
    _levelCompleteDetector->LevelProgressUpdateEvent.Subscribe([this](float p) { LevelProgressUpdateEvent.Raise(p); });
    _levelCompleteDetector->LevelFailedEvent.Subscribe([this] { LevelFailedEvent.Raise(); });
}

void LevelManager::LoadLevel(int levelIndex) {
    _levelLoader->UnloadCurrentLevel();
    _currentLevelData = &_levelDataProvider->GetLevelData(levelIndex);
    _levelLoader->LoadLevel(_currentLevelData->levelTemplate);
    HoleTargetsGrid::Instance()->Generate();
    _levelCompleteDetector->Init();
    Hole::Instance()->Init();
    // A pick earned before the load (a win while choosing) waits, with its full
    // bar, for play of this level; the panel brings it back then.
    HoleUpgradePanel* panel = HoleUpgradePanel::Instance();
    if (panel) panel->SetAside();
    if (!panel || !panel->HasPickSetAside()) HoleUpgradeProgressBar::Instance()->ResetProgress();
    LevelTimer::Instance()->ResetTimer();
    if (ResetBallsHook) ResetBallsHook();
    UIController::Instance()->HideLoadingPanel();
    LevelLoadedEvent.Raise();
}

void LevelManager::LoadNextLevel() {
    if (_currentLevelIndex < MaxLevelIndex) ++_currentLevelIndex;
    LoadLevel(_currentLevelIndex);
}

void LevelManager::OnLevelCompleted() {
    const int next = std::min(_currentLevelIndex + 1, MaxLevelIndex);
    if (_startLevelOverride < 0) {
        platform::PlayerPrefs::SetInt(CurrentLevelKey, next);
        // A won level must survive a kill while the win popup shows.
        platform::PlayerPrefs::Save();
    }
    LevelUpEvent.Raise(next);
}
