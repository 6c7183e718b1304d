#pragma once
#include "platform/core/Scene.h"

// Builds the start-up scene (build index 0): it opens the game scene in its
// first frame.
void BuildStartupScene(platform::Scene& scene);
