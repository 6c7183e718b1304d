#pragma once
#include "framework/utilities/Singleton.h"
#include "platform/core/Event.h"

class UIController;
class LevelManager;

// Owns the play state: loads the stored level at start, starts play on the
// first touch after frame 30, turns wins and losses into popups and the
// popups' buttons into level loads. Every change of play state is raised as a
// level event with the zero-based level index.
class GameManager : public KeldoGames::Singleton<GameManager> {
public:
    platform::Event<int> LevelStartEvent;
    platform::Event<int> LevelFailEvent;
    platform::Event<int> LevelRestartEvent;
    platform::Event<int> LevelCompletedEvent;

    // True while a level is being played: steering, triggers, the completion
    // detector and the power-ups test it.
    bool IsGameStarted() const { return _isGameStarted; }

    void OnEnable() override;
    void Update() override;

private:
    void StartGame();
    void OnNextLevel();
    void OnReplay();
    void OnProgress(float progress);
    void OnLevelUp(int nextLevelIndex);
    void OnGameOver();

    UIController* _uiController = nullptr;
    LevelManager* _levelManager = nullptr;
    bool _isGameStarted = false;
    bool _subscribed = false;
};
