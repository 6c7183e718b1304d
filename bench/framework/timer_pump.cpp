// The timer pump under load: N running endless timers with update and repeat
// callbacks (a mix of every-frame and throttled updates, game and real time).
// Reports the frame time and the heap allocations of steady-state frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/timers/KeldoTimer.h"
#include "framework/timers/TimerUpdater.h"
#include "platform/core/Engine.h"
#include "support/AllocationCounter.h"

using KeldoGames::KeldoTimer;

namespace {

void BM_TimerPump(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::Engine engine;
    engine.CreateGameObject("timers").AddComponent<KeldoGames::TimerUpdater>();
    std::vector<std::shared_ptr<KeldoTimer>> timers;
    std::uint64_t calls = 0;
    for (int i = 0; i < count; ++i) {
        auto timer = KeldoTimer::Create(0.5f + 0.01f * static_cast<float>(i % 50), 0.0f, -1, true,
                                        i % 3 == 0 ? 0.0f : 0.1f);
        timer->SetTimeScaleIndependent(i % 4 == 0);
        timer->OnUpdate([&calls] { ++calls; }).OnRepeatStepComplete([&calls] { ++calls; });
        timers.push_back(timer);
    }
    engine.RunFrames(10);  // warm: starts, capacities settled

    std::uint64_t frames = 0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        engine.RunFrame();
        ++frames;
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    benchmark::DoNotOptimize(calls);
}

}  // namespace

BENCHMARK(BM_TimerPump)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
