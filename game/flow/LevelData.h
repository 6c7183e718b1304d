#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/targets/HoleTargetParameters.h"
#include "platform/core/Color.h"
#include "platform/core/Prefab.h"

// The light a level is played in; each is a set of sun, ambient and sky
// colours in the presentation data.
enum class LevelLight { Day = 0, Dusk = 1, Night = 2 };
inline constexpr const char* LevelLightNames[] = {"day", "dusk", "night"};

// One designed level, as the designers wrote it (assets/levels/*.json).
struct LevelData {
    std::string name;                           // the file it came from, for messages
    std::string title;                          // what the player is told the level is called; may be empty
    std::optional<platform::Color> groundColor; // wins over the scene's random ground colour
    LevelLight light = LevelLight::Day;
    platform::Prefab levelTemplate;             // the scenery; may be empty
    std::vector<platform::Prefab> targetTemplates;   // each builds a figure with a HoleTarget on its root
    std::vector<HoleTargetParameters> targtsParameters;
    float gridElementSize = 4.0f;               // world units per cell edge
    int rowsCount = 1;                          // along world z
    int columnsCount = 1;                       // along world x
    int winPercent = 80;                        // share of all target points needed to win
    int time = 60;                              // countdown in seconds
};
