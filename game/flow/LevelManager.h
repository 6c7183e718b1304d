#pragma once
#include <functional>
#include <limits>
#include <string>

#include "framework/utilities/Singleton.h"
#include "game/flow/LevelData.h"
#include "platform/core/Event.h"

class LevelLoader;
class LevelDataProvider;
class LevelCompleteDetector;

// Knows which level is played, keeps it across runs ("CurrentLevel") and
// loads levels: scenery, targets, goal, hole, upgrade bar (kept full for a
// pick set aside at a win), timer, balls, loading cover, in that order, all
// within one frame. It relays the completion
// detector's outcomes as its own events.
class LevelManager : public KeldoGames::Singleton<LevelManager> {
public:
    static constexpr const char* CurrentLevelKey = "CurrentLevel";
    // The last index whose one-based number still fits an int: the index stops
    // growing there, and a larger stored one reads as it.
    static constexpr int MaxLevelIndex = std::numeric_limits<int>::max() - 1;

    platform::Event<int> LevelUpEvent;             // argument: index of the next level
    platform::Event<float> LevelProgressUpdateEvent;
    platform::Event<> LevelFailedEvent;
    // Raised as the last step of every load, the current level's data in place.
    platform::Event<> LevelLoadedEvent;

    // The balls power-up's reset, called by every level load; its owner sets it.
    // Empty until the balls exist.
    static inline std::function<void()> ResetBallsHook;

    int CurrentLevelIndex() const { return _currentLevelIndex; }
    const LevelData& CurrentLevelData() const { return *_currentLevelData; }
    bool HasLevelData() const { return _currentLevelData != nullptr; }

    void LoadLevel(int levelIndex);
    void LoadCurrentLevel() { LoadLevel(_currentLevelIndex); }
    void LoadNextLevel();
    int GetCurrentLevel() const { return _currentLevelIndex + 1; }

    // Designers and tests start at a given index without touching the store:
    // such a run never writes the stored level, not even on a win.
    void SetStartLevelOverride(int levelIndex) { _startLevelOverride = levelIndex; }

    void Awake() override;

private:
    void OnLevelCompleted();

    LevelLoader* _levelLoader = nullptr;
    LevelDataProvider* _levelDataProvider = nullptr;
    LevelCompleteDetector* _levelCompleteDetector = nullptr;
    const LevelData* _currentLevelData = nullptr;
    int _currentLevelIndex = 0;
    int _startLevelOverride = -1;
};
