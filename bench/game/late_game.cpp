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

#include "app/FrameTimeHistogram.h"
#include "app/GameData.h"
#include "app/LateRun.h"
#include "game/flow/LevelManager.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/DataFile.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The late game's scripted run (app/LateRun) on the designed data.
struct LateGame {
    std::unique_ptr<LateRun> run;

    bool Open(benchmark::State& state) {
        Assets::SetRoot(GOBBLE_ASSETS_DIR);
        GameDataResult loaded = LoadGameData();
        if (!loaded.data) {
            state.SkipWithError(loaded.error.c_str());
            return false;
        }
        run = std::make_unique<LateRun>(std::move(*loaded.data));
        return true;
    }

    void Frame() { run->Frame(); }
};

void BM_LateGame(benchmark::State& state) {
    LateGame game;
    if (!game.Open(state)) return;
    for (int i = 0; i < 120; ++i) game.Frame();
    FrameTimeHistogram ms;
    std::uint64_t quietAllocs = 0, quietFrames = 0;
    for (auto _ : state) {
        const int before = game.run->Swallowed();
        const std::size_t targets = HoleTargetsGrid::Instance()->Targets().size();
        const std::uint64_t allocs = AllocationCounter::Count();
        const double start = ThreadMs();
        game.Frame();
        ms.Add(ThreadMs() - start);
        if (game.run->Swallowed() == before && targets == HoleTargetsGrid::Instance()->Targets().size()) {
            quietAllocs += AllocationCounter::Count() - allocs;
            ++quietFrames;
        }
    }
    state.counters["frame_ms_median"] = ms.Quantile(0.5);
    state.counters["frame_ms_p99"] = ms.Quantile(0.99);
    state.counters["allocs_per_frame"] = quietFrames ? double(quietAllocs) / double(quietFrames) : 0.0;
    state.counters["level"] = game.run->LevelIndex() + 1;
    state.counters["figures"] = game.run->Figures();
    state.counters["swallowed"] = game.run->Swallowed();
    state.counters["rockets"] = game.run->Rockets();
    state.counters["lightnings"] = game.run->Lightnings();
    state.counters["balls"] = game.run->Balls();
}
BENCHMARK(BM_LateGame)->Unit(benchmark::kMillisecond)->Iterations(3600);

// Apart, so a profiler can tell the load's frame from the frames of play.
[[gnu::noinline]] void FrameAfterLoad(LateGame& game) { game.Frame(); }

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
        LevelManager::Instance()->LoadLevel(game.run->LevelIndex());
        const double loaded = ThreadMs();
        FrameAfterLoad(game);  // its end of frame removes what was only marked
        const double took = ThreadMs() - start;
        ms.Add(took);
        call.Add(loaded - start);
        longest = std::max(longest, took);
    }
    state.counters["load_ms_median"] = ms.Quantile(0.5);
    state.counters["load_ms_max"] = longest;
    // Of which the load itself (the rest is the frame it happens in).
    state.counters["load_call_ms_median"] = call.Quantile(0.5);
    state.counters["level"] = game.run->LevelIndex() + 1;
    state.counters["figures"] = static_cast<double>(HoleTargetsGrid::Instance()->Targets().size());
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
