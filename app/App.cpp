#include "app/App.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "app/FrameStats.h"
#include "app/GameData.h"
#include "app/GameScene.h"
#include "app/KitScene.h"
#include "app/PlayLog.h"
#include "app/PlayReport.h"
#include "app/RenderTestScene.h"
#include "app/StartupScene.h"
#include "app/LateRun.h"
#include "app/TypicalRun.h"
#include "app/WindowedRun.h"
#include "app/bot/Autoplay.h"
#include "app/web/PageBridge.h"
#include "app/web/WebStorage.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptedInput.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/ui/UISystem.h"

namespace {

// A browser's console shows each level's start and each swallow; the page
// hears what the player is doing (app/web/PageBridge).
void AddPlayLog(platform::Scene& scene) {
    platform::GameObject& log = scene.CreateGameObject("Play log");
    log.AddComponent<PlayLog>();
    log.AddComponent<PageBridge>();
}

int RunHeadless(const CommandLine& options, const platform::EngineConfig& config,
                const std::function<void(platform::Engine&)>& registerScenes, PlayReport& report) {
    platform::Engine engine(config);
    engine.AddSystem(std::make_unique<platform::ScriptedInput>());
    engine.AddSystem(std::make_unique<platform::UISystem>());  // UI presses and the joystick
    registerScenes(engine);
    engine.LoadSceneImmediate(0);
    // The bot plays until its levels are done (it asks the engine to quit).
    const std::int64_t frames = options.HeadlessFrames();
    FrameStats stats;
    std::int64_t played = 0;
    for (; played < frames && !engine.IsQuitRequested(); ++played) {
        stats.Begin();
        engine.RunFrame();
        report.AddFrameMs(stats.End().count() * 1000.0);
    }
    if (options.stats) std::printf("%s\n", stats.Line().c_str());
    engine.Shutdown();
    int status = 0;
    if (options.autoplay && !options.untilLevel && static_cast<int>(report.Levels().size()) < options.levels) {
        std::fprintf(stderr, "gobble: the bot played %d of %d levels in %lld frames\n",
                     static_cast<int>(report.Levels().size()), options.levels, static_cast<long long>(played));
        status = 1;
    }
    if (options.autoplay && options.untilLevel &&
        (report.Levels().empty() || report.Levels().back().index + 1 < *options.untilLevel)) {
        std::fprintf(stderr, "gobble: the bot did not reach the end of level %d in %lld frames\n", *options.untilLevel,
                     static_cast<long long>(played));
        status = 1;
    }
    if (!options.reportFile.empty()) {
        std::string error;
        const int reported = static_cast<int>(std::min<std::int64_t>(played, std::numeric_limits<int>::max()));
        if (!report.Write(options.reportFile, reported, options.reportTimings, error)) {
            std::fprintf(stderr, "gobble: %s\n", error.c_str());
            return 1;
        }
    }
    return status;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

}  // namespace

platform::EngineConfig MakeEngineConfig(const CommandLine& options) {
    platform::EngineConfig config;
    config.headless = options.headless;
    if (options.seed) config.seed = *options.seed;
    config.screenWidth = options.screenWidth;
    config.screenHeight = options.screenHeight;
    // Windowed and headless runs keep their progress in the same folder; in a
    // browser it is the folder kept in the page's storage.
    config.dataDir = platform::ResolveDataFolder(options.dataDir.empty() ? WebStorage::DefaultFolder() : options.dataDir);
    return config;
}

void RegisterScenes(platform::Engine& engine, const CommandLine& options, const GameData& data, PlayReport* report) {
    if (options.figures > 0) {
        engine.RegisterScene(0, "Figures", [n = options.figures](platform::Scene& s) { RenderTestScene::Build(s, n); });
        return;
    }
    if (options.scene == "kit") {
        engine.RegisterScene(0, "Kit", KitScene::Build);
        return;
    }
    GameSetup setup;
    if (options.level) setup.startLevelIndex = *options.level - 1;
    // 0: start-up, which opens 1: the game. The data is read once, before any
    // scene exists; the game scene is rebuilt from it at every load.
    engine.RegisterScene(0, "Startup", BuildStartupScene);
    platform::ScriptedInput* input = nullptr;
    for (const auto& system : engine.Systems())
        if (auto* scripted = dynamic_cast<platform::ScriptedInput*>(system.get())) input = scripted;
    if (!options.autoplay || !input) {
        engine.RegisterScene(1, "Game", [&data, setup](platform::Scene& s) {
            BuildGameScene(s, data, setup);
            if (WebStorage::InBrowser()) AddPlayLog(s);
        });
        return;
    }
    AutoPlayer::Settings bot;
    // A window's bot plays on until it is closed, unless told how many levels.
    bot.levels = options.headless || options.levelsGiven ? options.levels : 0;
    if (options.untilLevel) bot.untilLevel = *options.untilLevel;
    bot.skill = options.bot == "casual" ? AutoPlayer::Skill::Casual : AutoPlayer::Skill::Strong;
    engine.RegisterScene(1, "Game", [&data, setup, input, bot, report](platform::Scene& s) {
        BuildGameScene(s, data, setup);
        if (WebStorage::InBrowser()) AddPlayLog(s);
        AddAutoplay(s, *input, bot, report, true);
    });
}

int RunApp(const CommandLine& options) {
    // One asset root for every reader: GOBBLE_ASSETS, else the folder beside
    // the executable or under its install prefix.
    const std::filesystem::path exeDir = ExecutableDir();
    const std::filesystem::path assets = platform::Assets::Locate(std::getenv("GOBBLE_ASSETS"), exeDir);
    if (assets.empty()) {
        std::string looked;
        for (const auto& c : platform::Assets::Candidates(exeDir)) looked += (looked.empty() ? "" : ", ") + c.string();
        std::fprintf(stderr, "gobble: no assets folder: set GOBBLE_ASSETS (looked in %s)\n", looked.c_str());
        return 1;
    }
    platform::Assets::SetRoot(assets);
    GameDataResult loaded = LoadGameData();
    if (!loaded.data) {
        // A designer's data error stops start-up with one line naming file and field.
        std::fprintf(stderr, "gobble: %s\n", loaded.error.c_str());
        return 1;
    }
    // The native benchmark's script, for comparing a build with another (the browser's).
    if (options.benchTypical) return TypicalRun::RunAndPrint(std::move(*loaded.data));
    if (options.benchLate) return LateRun::RunAndPrint(std::move(*loaded.data));
#ifdef __EMSCRIPTEN__
    // In a browser the frames run after this returns: what they use lives on.
    static GameData data;
    static PlayReport report;
    data = std::move(*loaded.data);
    WebStorage::SyncAfterEverySave();
#else
    const GameData data = std::move(*loaded.data);
    PlayReport report;
#endif
    platform::EngineConfig config = MakeEngineConfig(options);
    // One process writes a data folder; a second one beside it (a window left
    // open beside a bot run) plays on what is stored and keeps what it does in
    // memory, so neither overwrites the other's wins and upgrades.
    const platform::DataFolderLock lock(config.dataDir);
    if (lock.HeldElsewhere()) {
        config.dataReadOnly = true;
        const std::string holder = lock.Holder() > 0 ? " (process " + std::to_string(lock.Holder()) + ")" : "";
        std::fprintf(stderr, "gobble: %s is in use by another gobble%s; this run plays on without saving\n",
                     config.dataDir.c_str(), holder.c_str());
    }
    auto registerScenes = [&](platform::Engine& engine) { RegisterScenes(engine, options, data, &report); };
    try {
        if (!options.headless) return RunWindowed(options, config, registerScenes);
        return RunHeadless(options, config, registerScenes, report);
    } catch (const platform::DataError& e) {
        // A designer's data error stops start-up with one line naming file and field.
        std::fprintf(stderr, "gobble: %s\n", e.what());
        return 1;
    }
}
