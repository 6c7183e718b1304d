#pragma once
#include "app/CommandLine.h"

#include <functional>

namespace platform {
class Engine;
}

// Plays in a window: the SDL backend, the renderer and the UI canvas around
// the same engine and scenes as a headless run. Honours --frames,
// --screenshot, --stats and --figures. Returns the process exit status.
int RunWindowed(const CommandLine& options, const std::function<void(platform::Engine&)>& registerScenes);
