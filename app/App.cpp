#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/core/DataFile.h"
#include "app/GameData.h"
#include "app/GameScene.h"
#include "app/WindowedRun.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptedInput.h"
#include "platform/ui/UISystem.h"
#include "platform/prefs/DataFolder.h"

namespace {

platform::EngineConfig MakeConfig(const CommandLine& options) {
    platform::EngineConfig config;
    config.headless = options.headless;
    if (options.seed) config.seed = *options.seed;
    config.screenWidth = options.screenWidth;
    config.screenHeight = options.screenHeight;
    config.dataDir = platform::ResolveDataFolder(options.dataDir);
    return config;
}

// Read once at start-up; the game scene is rebuilt from it at every load.
GameData g_gameData;

void RegisterScenes(platform::Engine& engine) {
    // 0: start-up (loading screen), 1: the game.
    engine.RegisterScene(0, "Startup", [](platform::Scene&) {});
    engine.RegisterScene(1, "Game", [](platform::Scene& scene) { BuildGameScene(scene, g_gameData); });
}

int RunHeadless(const CommandLine& options) {
    platform::Engine engine(MakeConfig(options));
    engine.AddSystem(std::make_unique<platform::ScriptedInput>());
    engine.AddSystem(std::make_unique<platform::UISystem>());  // UI presses and the joystick
    RegisterScenes(engine);
    engine.LoadSceneImmediate(0);
    const int frames = options.frames > 0 ? options.frames : 600;
    engine.RunFrames(frames);
    return 0;
}

int RunMode(const CommandLine& options) {
    if (!options.headless) return RunWindowed(options, RegisterScenes);
    return RunHeadless(options);
}

}  // namespace

int RunApp(const CommandLine& options) {
    // Designer data sits in the source tree's assets folder; GOBBLE_ASSETS
    // points a packaged build elsewhere.
    const char* assets = std::getenv("GOBBLE_ASSETS");
    platform::Assets::SetRoot(assets && *assets ? assets : GOBBLE_ASSETS_DIR);
    GameDataResult data = LoadGameData();
    if (!data.data) {
        // A designer's data error stops start-up with one line naming file and field.
        std::fprintf(stderr, "gobble: %s\n", data.error.c_str());
        return 1;
    }
    g_gameData = std::move(*data.data);
    try {
        return RunMode(options);
    } catch (const platform::DataError& e) {
        // A designer's data error stops start-up with one line naming file and field.
        std::fprintf(stderr, "gobble: %s\n", e.what());
        return 1;
    }
}

