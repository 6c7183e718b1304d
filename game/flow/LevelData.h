#pragma once
#include <string>
#include <vector>

#include "game/targets/HoleTargetParameters.h"
#include "platform/core/Prefab.h"

// One designed level, as the designers wrote it (assets/levels/*.json).
struct LevelData {
    std::string name;                           // the file it came from, for messages
    platform::Prefab levelTemplate;             // the scenery; may be empty
    std::vector<platform::Prefab> targetTemplates;   // each builds a figure with a HoleTarget on its root
    std::vector<HoleTargetParameters> targtsParameters;
    float gridElementSize = 4.0f;               // world units per cell edge
    int rowsCount = 1;                          // along world z
    int columnsCount = 1;                       // along world x
    int winPercent = 80;                        // share of all target points needed to win
    int time = 60;                              // countdown in seconds
};
