#pragma once
#include <optional>

#include "app/GameData.h"
#include "platform/core/Scene.h"

// What the command line says about the game scene.
struct GameSetup {
    // Zero-based level to start at instead of the stored one (--level N gives
    // N - 1); the stored level is left as it is.
    std::optional<int> startLevelIndex;
};

// Builds the game scene (build index 1) from the designer data: one object per
// manager, as the game's singletons expect to find them.
void BuildGameScene(platform::Scene& scene, const GameData& data, const GameSetup& setup = {});
