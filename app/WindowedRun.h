#pragma once
#include "app/CommandLine.h"

#include <functional>

namespace platform {
class Engine;
struct EngineConfig;
}

// Plays in a window: the SDL backend, the renderer and the UI canvas around
// the same engine settings and scenes as a headless run (the screen size comes
// from the window). Honours --frames, --screenshot and --stats. Returns the
// process exit status.
int RunWindowed(const CommandLine& options, platform::EngineConfig config,
                const std::function<void(platform::Engine&)>& registerScenes);
