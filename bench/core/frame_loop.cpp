// One frame of the engine loop under load: components with a per-frame hook,
// routines waiting on timers and conditions, running (endless yoyo) tweens. Reports the frame
// time and the heap allocations of steady-state frames.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

struct Spinner : Component {
    float angle = 0.0f;
    void Update() override { angle += Time::DeltaTime(); }
};

struct Waiter : Component {
    int wakeups = 0;
    Routine Loop(int i) {
        for (;;) {
            if (i % 2 == 0) {
                co_await WaitForSeconds(5.0f + static_cast<float>(i % 7));
            } else {
                co_await WaitUntil([this] { return wakeups < 0; });
            }
            ++wakeups;
        }
    }
};

void BM_Frame(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    const int tweens = static_cast<int>(state.range(2));
    Engine engine;
    for (int i = 0; i < components; ++i) engine.CreateGameObject("spinner").AddComponent<Spinner>();
    GameObject& host = engine.CreateGameObject("waiters");
    auto& waiter = host.AddComponent<Waiter>();
    for (int i = 0; i < routines; ++i) waiter.StartRoutine(waiter.Loop(i));
    std::vector<float> values(static_cast<std::size_t>(tweens), 0.0f);
    for (int i = 0; i < tweens; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + static_cast<float>(i % 5))
            .SetLoops(-1, LoopType::Yoyo);
    }
    engine.RunFrames(10);  // warm: starts, first waits, capacity settled

    std::uint64_t frames = 0;
    std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        engine.RunFrame();
        ++frames;
    }
    std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(BM_Frame)->Args({10000, 1000, 1000})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
