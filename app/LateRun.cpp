/*
 * Builds a headless game scene with scripted input, then steps it one frame at a time while
 * counting what the bot achieves. The constructor edits its own copy of the level data, loads the
 * scene and only then raises the upgrades and subscribes the counters, since the singletons it
 * reaches are created by that load. After that, each Frame call advances the engine and gathers
 * the draw data, and the counters grow through the subscribed events.
 */
#include "app/LateRun.h"

#include <unistd.h>

#include <string>

#include "app/GameScene.h"
#include "app/bot/Autoplay.h"
#include "game/hole/Hole.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/powerups/BallsCreater.h"
#include "game/powerups/LightningsCreater.h"
#include "game/powerups/RocketsCreator.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/ScriptedInput.h"
#include "platform/ui/UISystem.h"

using namespace platform;

int LateRun::RunAndPrint(GameData data) { return MeasureAndPrint(std::make_unique<LateRun>(std::move(data))); }

int LateRun::LargestLevel(const std::vector<LevelData>& levels) {
    int largest = 0;
    // The strict comparison keeps the earliest level on a tie: expected figures of 40, 90 and 90
    // give index 1.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (TypicalRun::ExpectedFigures(levels[i]) > TypicalRun::ExpectedFigures(levels[largest]))
            largest = static_cast<int>(i);
    return largest;
}

LateRun::LateRun(GameData data)
    // Its own folder, so runs side by side (a benchmark and the command line) keep apart.
    : _folder(std::filesystem::temp_directory_path() / ("gobble-late-run-" + std::to_string(getpid()))),
      _data(std::move(data)) {
    _levelIndex = LargestLevel(_data.levels);
    // The whole run on that level: no win or loss ends it.
    _data.levels[_levelIndex].winPercent = 100;
    // Set after loading, so the level file's limit of 600 seconds doesn't apply.
    _data.levels[_levelIndex].time = 3600;
    // Process ids get reused, so a folder left by a run that was cut short could otherwise supply
    // stored progress.
    std::filesystem::remove_all(_folder);
    _engine = std::make_unique<Engine>(EngineConfig{.dataDir = _folder, .seed = 7, .screenWidth = Width, .screenHeight = Height});
    auto& input = static_cast<ScriptedInput&>(_engine->AddSystem(std::make_unique<ScriptedInput>()));
    _engine->AddSystem(std::make_unique<UISystem>());
    GameSetup setup;
    setup.startLevelIndex = _levelIndex;
    AutoPlayer::Settings bot;
    bot.levels = 0;
    _engine->RegisterScene(1, "Game", [this, setup, &input, bot](Scene& s) {
        BuildGameScene(s, _data, setup);
        AddAutoplay(s, input, bot, nullptr, false);
    });
    _engine->LoadSceneImmediate(1);
    HoleUpgrades& upgrades = *HoleUpgrades::Instance();
    for (HoleUpgradeType type : AllHoleUpgradeTypes)
        while (!upgrades.IsMax(type)) upgrades.Upgrade(type);
    Hole::Instance()->UnderGroundTrigger()->HoleTargetEnterEvent.Subscribe([this](HoleTarget&) { ++_swallowed; });
    RocketsCreator::Instance()->FiredEvent.Subscribe([this] { ++_rockets; });
    LightningsCreater::Instance()->FiredEvent.Subscribe([this] { ++_lightnings; });
    BallsCreater::Instance()->FiredEvent.Subscribe([this] { ++_balls; });
    // Taken before the first Frame, so it is the starting count, not what remains.
    _figures = static_cast<int>(HoleTargetsGrid::Instance()->Targets().size());
}

LateRun::~LateRun() {
    // The engine goes first, so nothing in it still uses the folder when that is deleted.
    _engine.reset();
    std::error_code ignored;
    // The error_code overload doesn't throw on a failed delete, which would terminate the program
    // from a destructor.
    std::filesystem::remove_all(_folder, ignored);
}

void LateRun::Frame() {
    _engine->RunFrame();
    const auto& frame = _builder.Build(Width, Height);
    // Keep the gathering from being optimised away.
    volatile std::size_t batches = frame.meshBatches.size();
    (void)batches;
}
