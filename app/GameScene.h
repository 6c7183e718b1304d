#pragma once
#include "app/GameData.h"
#include "platform/core/Scene.h"

// Builds the game scene (build index 1) from the designer data: one object per
// manager, as the game's singletons expect to find them.
void BuildGameScene(platform::Scene& scene, const GameData& data);
