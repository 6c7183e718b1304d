#include "game/flow/LevelDataProvider.h"

#include "platform/core/Random.h"

const LevelData& LevelDataProvider::GetLevelData(int index) {
    const int count = static_cast<int>(_levelData.size());
    const int idx = _fixedLevelIndex >= 0 ? _fixedLevelIndex : index;
    if (idx >= 0 && idx < count) return _levelData[static_cast<std::size_t>(idx)];

    // Past the designed levels: a random one, never the entry of the last draw.
    int draw = platform::Random::Range(0, count);
    while (count > 1 && draw == _previousRandomIndex) draw = platform::Random::Range(0, count);
    _previousRandomIndex = draw;
    return _levelData[static_cast<std::size_t>(draw)];
}
