// A typical level of the real game scene (app/TypicalRun, the same script the
// browser build measures with --bench-typical), everything but the GL draw: the
// pointer works the floating joystick along a scripted path (a slow weave up
// and down the crowd), the hole swallows steadily, figures flee and fall,
// the HUD lays out and the render frame is gathered. An upgrade offer is
// taken whenever the panel opens, as a player would, so the hole keeps going.
//
// Counters: frame_ms_median and frame_ms_p99 over the timed frames, and
// allocs_per_frame over the frames in which nothing was swallowed.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/FrameTimeHistogram.h"
#include "app/GameData.h"
#include "app/TypicalRun.h"
#include "game/flow/GameManager.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/DataFile.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

void BM_TypicalLevel(benchmark::State& state) {
    Assets::SetRoot(GOBBLE_ASSETS_DIR);
    GameDataResult loaded = LoadGameData();
    if (!loaded.data) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    TypicalRun run(std::move(*loaded.data));
    for (int i = 0; i < TypicalRun::WarmFrames; ++i) run.Frame();

    FrameTimeHistogram ms;
    std::uint64_t quietAllocs = 0, quietFrames = 0;
    for (auto _ : state) {
        const int before = run.Swallowed();
        const std::size_t targets = HoleTargetsGrid::Instance()->Targets().size();
        const std::uint64_t allocs = AllocationCounter::Count();
        const auto start = std::chrono::steady_clock::now();
        run.Frame();
        ms.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (run.Swallowed() == before && targets == HoleTargetsGrid::Instance()->Targets().size()) {
            quietAllocs += AllocationCounter::Count() - allocs;
            ++quietFrames;
        }
    }
    state.counters["frame_ms_median"] = ms.Quantile(0.5);
    state.counters["frame_ms_p99"] = ms.Quantile(0.99);
    state.counters["allocs_per_frame"] = quietFrames ? double(quietAllocs) / double(quietFrames) : 0.0;
    state.counters["figures"] = run.Figures();
    state.counters["swallowed"] = run.Swallowed();
    state.counters["figures_left"] = static_cast<double>(HoleTargetsGrid::Instance()->Targets().size());
    state.counters["playing"] = GameManager::Instance()->IsGameStarted() ? 1 : 0;
}
BENCHMARK(BM_TypicalLevel)->Unit(benchmark::kMillisecond)->Iterations(TypicalRun::TimedFrames);

}  // namespace

BENCHMARK_MAIN();
