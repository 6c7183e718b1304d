#pragma once
#include "platform/core/Engine.h"

// The renderer's test scene (gobble --figures N, and the windowed run while the
// game scene has no camera yet): a bright level with a hole, N standing
// figures in blocks, a few props, the effects, and a HUD.
class RenderTestScene {
public:
    static void Build(platform::Scene& scene, int figureCount);
};
