#pragma once
#include "platform/core/Scene.h"

// Builds the start-up scene (build index 0): it starts the analytics client
// and its loading screen opens the game scene (1) once the client is ready.
void BuildStartupScene(platform::Scene& scene);
