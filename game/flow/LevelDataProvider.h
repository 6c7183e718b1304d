#pragma once
#include <vector>

#include "game/flow/LevelData.h"
#include "platform/core/Component.h"

// Maps a level index to a designed level: the designed levels once in order,
// then a random designed one per load, never the same entry twice in a row.
class LevelDataProvider : public platform::Component {
public:
    void SetLevels(std::vector<LevelData> levels) { _levelData = std::move(levels); }
    const std::vector<LevelData>& Levels() const { return _levelData; }
    void SetFixedLevelIndex(int index) { _fixedLevelIndex = index; }

    // Needs at least one designed level (start-up refuses an empty list).
    const LevelData& GetLevelData(int index);

private:
    std::vector<LevelData> _levelData;
    int _fixedLevelIndex = -1;
    int _previousRandomIndex = 0;
};
