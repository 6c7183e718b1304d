#pragma once
#include "app/CommandLine.h"

#include <functional>

namespace platform {
class Engine;
struct EngineConfig;
}

// Plays in a window: the SDL backend, the renderer and the UI canvas around
// the same engine settings and scenes as a headless run (the screen size comes
// from the window). Honours --frames, --screenshot and --stats. On the desktop
// it returns the process exit status when the window closes. In a browser it
// hands the frames to the page's animation callback and returns 0 at once;
// `registerScenes` and what its scenes use must then outlive the call.
int RunWindowed(const CommandLine& options, platform::EngineConfig config,
                const std::function<void(platform::Engine&)>& registerScenes);
