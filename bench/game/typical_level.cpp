// A typical level of the real game scene, everything but the GL draw: the
// pointer works the floating joystick along a scripted path (a slow weave up
// and down the crowd), the hole swallows steadily, figures flee and fall,
// the HUD lays out and the render frame is gathered. An upgrade offer is
// taken whenever the panel opens, as a player would, so the hole keeps going.
//
// Counters: frame_ms_median and frame_ms_p99 over the timed frames, and
// allocs_per_frame over the frames in which nothing was swallowed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "app/GameData.h"
#include "app/GameScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/hole/Hole.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgradeButton.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptedInput.h"
#include "platform/render/FrameBuilder.h"
#include "platform/ui/UISystem.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

constexpr int Width = 1080, Height = 1920;

// The designed level whose crowd is closest to 300 figures, with a clock long
// enough for the whole run.
LevelData TypicalLevel(const std::vector<LevelData>& levels) {
    // The crowd a level places on average: its first rows hold entry 0's
    // blocks, the others a random entry's.
    auto figures = [](const LevelData& l) {
        double total = 0.0;
        for (int r = 0; r < l.rowsCount; ++r) {
            const bool first = l.rowsCount == 1 || static_cast<float>(r) / static_cast<float>(l.rowsCount - 1) <= 0.1f;
            double perCell = 0.0;
            for (std::size_t i = 0; i < (first ? 1 : l.targtsParameters.size()); ++i) {
                const int n = std::max(0, l.targtsParameters[i].countOnGrid);
                perCell += n * n;
            }
            total += perCell / (first ? 1.0 : static_cast<double>(l.targtsParameters.size())) * l.columnsCount;
        }
        return static_cast<int>(total);
    };
    const LevelData* best = &levels.front();
    for (const LevelData& l : levels)
        if (std::abs(figures(l) - 300) < std::abs(figures(*best) - 300)) best = &l;
    LevelData level = *best;
    level.time = 3600;
    level.winPercent = 100;
    return level;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

void BM_TypicalLevel(benchmark::State& state) {
    Assets::SetRoot(GOBBLE_ASSETS_DIR);
    GameDataResult loaded = LoadGameData();
    if (!loaded.data) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    GameData data = std::move(*loaded.data);
    data.levels = {TypicalLevel(data.levels)};

    Engine engine(EngineConfig{.seed = 11, .screenWidth = Width, .screenHeight = Height});  // prefs in memory
    auto& input = static_cast<ScriptedInput&>(engine.AddSystem(std::make_unique<ScriptedInput>()));
    engine.AddSystem(std::make_unique<UISystem>());
    engine.RegisterScene(1, "Game", [&](Scene& s) { BuildGameScene(s, data); });
    engine.LoadSceneImmediate(1);
    FrameBuilder builder;
    const double figures = static_cast<double>(HoleTargetsGrid::Instance()->Targets().size());

    int swallowed = 0;
    Hole::Instance()->UnderGroundTrigger()->HoleTargetEnterEvent.Subscribe([&](HoleTarget&) { ++swallowed; });

    // Hold the pointer from frame 40 (play starts), then weave: the stick
    // swings left and right while it points up or down the crowd, turning
    // back at the ends of the grid.
    const glm::vec2 centre(Width * 0.5f, Height * 0.35f);
    input.Press(40, centre);
    float forward = 1.0f;
    auto frame = [&] {
        const int f = Time::FrameCount() + 1;
        if (f > 40) {
            const glm::vec3 p = Hole::Instance()->Position();
            const auto& borders = HoleTargetsGrid::Instance()->GridVerticalBorders();
            if (p.z > borders.max - 3.0f) forward = -1.0f;
            if (p.z < borders.min + 3.0f) forward = 1.0f;
            const float side = std::sin(static_cast<float>(f) * 0.03f);
            input.Move(f, centre + glm::vec2(side * 150.0f, forward * 120.0f));
        }
        engine.RunFrame();
        if (HoleUpgradePanel* panel = HoleUpgradePanel::Instance(); panel && panel->IsShown()) {
            for (const auto& button : panel->Buttons())
                if (button) {
                    button->OnClick();
                    break;
                }
        }
        benchmark::DoNotOptimize(builder.Build(Width, Height).meshBatches.data());
    };
    for (int i = 0; i < 120; ++i) frame();  // play under way, batches and buffers warm

    std::vector<double> ms;
    std::uint64_t quietAllocs = 0, quietFrames = 0;
    for (auto _ : state) {
        const int before = swallowed;
        const std::size_t targets = HoleTargetsGrid::Instance()->Targets().size();
        const std::uint64_t allocs = AllocationCounter::Count();
        const auto start = std::chrono::steady_clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (swallowed == before && targets == HoleTargetsGrid::Instance()->Targets().size()) {
            quietAllocs += AllocationCounter::Count() - allocs;
            ++quietFrames;
        }
    }
    state.counters["frame_ms_median"] = Percentile(ms, 0.5);
    state.counters["frame_ms_p99"] = Percentile(ms, 0.99);
    state.counters["allocs_per_frame"] = quietFrames ? double(quietAllocs) / double(quietFrames) : 0.0;
    state.counters["figures"] = figures;
    state.counters["swallowed"] = swallowed;
    state.counters["figures_left"] = static_cast<double>(HoleTargetsGrid::Instance()->Targets().size());
    state.counters["playing"] = GameManager::Instance()->IsGameStarted() ? 1 : 0;
}
BENCHMARK(BM_TypicalLevel)->Unit(benchmark::kMillisecond)->Iterations(1800);

}  // namespace

BENCHMARK_MAIN();
