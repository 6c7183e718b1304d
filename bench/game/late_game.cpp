// The late game: the game scene on the largest designed level (the one whose
// grid places the most figures, read from the data), every upgrade at its
// last level, the bot driving. Rockets, lightnings, waves of balls and the
// magnet are all at work; the level's clock is long enough for the run.
//  - BM_LateGame: one iteration is one headless frame plus the gathering of
//    what it draws (everything but the GL calls), on this one thread.
//    frame_ms_median, frame_ms_p99: this thread's CPU time per frame;
//    allocs_per_frame: heap allocations (operator new, malloc and friends,
//    Bullet's allocator) in the frames in which nothing was swallowed.
//  - BM_LevelLoad: loading that level over itself while it is in play (the
//    old crowd and scenery out, the new ones in), one load per iteration,
//    timed with the frame it happens in: load_ms_median, load_ms_max.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

#include "app/FrameTimeHistogram.h"
#include "app/GameData.h"
#include "app/GameScene.h"
#include "app/TypicalRun.h"
#include "app/bot/Autoplay.h"
#include "game/flow/LevelManager.h"
#include "game/hole/Hole.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/powerups/BallsCreater.h"
#include "game/powerups/LightningsCreater.h"
#include "game/powerups/RocketsCreator.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptedInput.h"
#include "platform/render/FrameBuilder.h"
#include "platform/ui/UISystem.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

constexpr int Width = 1080, Height = 1920;

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The game scene on the largest designed level, every upgrade maxed, the bot
// at the stick; `frames` frames played to get it under way.
struct LateGame {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "gobble-bench-late-game";
    GameData data;
    std::unique_ptr<Engine> engine;
    FrameBuilder builder;
    int levelIndex = 0;
    int figures = 0;
    int swallowed = 0, rockets = 0, lightnings = 0, balls = 0;

    bool Open(benchmark::State& state) {
        Assets::SetRoot(GOBBLE_ASSETS_DIR);
        GameDataResult loaded = LoadGameData();
        if (!loaded.data) {
            state.SkipWithError(loaded.error.c_str());
            return false;
        }
        data = std::move(*loaded.data);
        for (std::size_t i = 0; i < data.levels.size(); ++i)
            if (TypicalRun::ExpectedFigures(data.levels[i]) > TypicalRun::ExpectedFigures(data.levels[levelIndex]))
                levelIndex = static_cast<int>(i);
        // The whole run on that level: no win or loss ends it.
        data.levels[levelIndex].winPercent = 100;
        data.levels[levelIndex].time = 3600;
        std::filesystem::remove_all(folder);
        engine = std::make_unique<Engine>(EngineConfig{.dataDir = folder, .seed = 7, .screenWidth = Width, .screenHeight = Height});
        auto& input = static_cast<ScriptedInput&>(engine->AddSystem(std::make_unique<ScriptedInput>()));
        engine->AddSystem(std::make_unique<UISystem>());
        GameSetup setup;
        setup.startLevelIndex = levelIndex;
        AutoPlayer::Settings bot;
        bot.levels = 0;
        engine->RegisterScene(1, "Game", [this, setup, &input, bot](Scene& s) {
            BuildGameScene(s, data, setup);
            AddAutoplay(s, input, bot, nullptr, false);
        });
        engine->LoadSceneImmediate(1);
        HoleUpgrades& upgrades = *HoleUpgrades::Instance();
        for (HoleUpgradeType type : AllHoleUpgradeTypes)
            while (!upgrades.IsMax(type)) upgrades.Upgrade(type);
        Hole::Instance()->UnderGroundTrigger()->HoleTargetEnterEvent.Subscribe([this](HoleTarget&) { ++swallowed; });
        RocketsCreator::Instance()->FiredEvent.Subscribe([this] { ++rockets; });
        LightningsCreater::Instance()->FiredEvent.Subscribe([this] { ++lightnings; });
        BallsCreater::Instance()->FiredEvent.Subscribe([this] { ++balls; });
        figures = static_cast<int>(HoleTargetsGrid::Instance()->Targets().size());
        return true;
    }

    void Frame() {
        engine->RunFrame();
        benchmark::DoNotOptimize(builder.Build(Width, Height));
    }

    ~LateGame() {
        engine.reset();
        std::filesystem::remove_all(folder);
    }
};

void BM_LateGame(benchmark::State& state) {
    LateGame game;
    if (!game.Open(state)) return;
    for (int i = 0; i < 120; ++i) game.Frame();
    FrameTimeHistogram ms;
    std::uint64_t quietAllocs = 0, quietFrames = 0;
    for (auto _ : state) {
        const int before = game.swallowed;
        const std::size_t targets = HoleTargetsGrid::Instance()->Targets().size();
        const std::uint64_t allocs = AllocationCounter::Count();
        const double start = ThreadMs();
        game.Frame();
        ms.Add(ThreadMs() - start);
        if (game.swallowed == before && targets == HoleTargetsGrid::Instance()->Targets().size()) {
            quietAllocs += AllocationCounter::Count() - allocs;
            ++quietFrames;
        }
    }
    state.counters["frame_ms_median"] = ms.Quantile(0.5);
    state.counters["frame_ms_p99"] = ms.Quantile(0.99);
    state.counters["allocs_per_frame"] = quietFrames ? double(quietAllocs) / double(quietFrames) : 0.0;
    state.counters["level"] = game.levelIndex + 1;
    state.counters["figures"] = game.figures;
    state.counters["swallowed"] = game.swallowed;
    state.counters["rockets"] = game.rockets;
    state.counters["lightnings"] = game.lightnings;
    state.counters["balls"] = game.balls;
}
BENCHMARK(BM_LateGame)->Unit(benchmark::kMillisecond)->Iterations(3600);

void BM_LevelLoad(benchmark::State& state) {
    LateGame game;
    if (!game.Open(state)) return;
    FrameTimeHistogram ms, call;
    double longest = 0.0;
    for (auto _ : state) {
        // A second of play first, so the load replaces a crowd in motion.
        state.PauseTiming();
        for (int i = 0; i < 60; ++i) game.Frame();
        state.ResumeTiming();
        const double start = ThreadMs();
        LevelManager::Instance()->LoadLevel(game.levelIndex);
        const double loaded = ThreadMs();
        game.Frame();  // its end of frame removes what was only marked
        const double took = ThreadMs() - start;
        ms.Add(took);
        call.Add(loaded - start);
        longest = std::max(longest, took);
    }
    state.counters["load_ms_median"] = ms.Quantile(0.5);
    state.counters["load_ms_max"] = longest;
    // Of which the load itself (the rest is the frame it happens in).
    state.counters["load_call_ms_median"] = call.Quantile(0.5);
    state.counters["level"] = game.levelIndex + 1;
    state.counters["figures"] = static_cast<double>(HoleTargetsGrid::Instance()->Targets().size());
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
