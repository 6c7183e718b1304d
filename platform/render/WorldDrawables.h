#pragma once
#include "platform/core/Camera.h"
#include "platform/render/RenderFrame.h"

namespace platform {

// Turns the world-space effects (particles, lines, sprites, world text) into
// the frame's billboards and quad batches.
class WorldDrawables {
public:
    static void Append(RenderFrame& frame, const CameraProjection& camera);
};

}  // namespace platform
