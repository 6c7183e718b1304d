// CPU cost of gathering a frame (batching by mesh and material, culling,
// shadows) for crowds of eleven-part figures, without any GL. Reports the heap
// allocations of steady-state frames too: the frame reuses its buffers.
#include <benchmark/benchmark.h>

#include "app/RenderTestScene.h"
#include "platform/core/Engine.h"
#include "platform/render/FrameBuilder.h"
#include "support/AllocationCounter.h"

namespace {

platform::EngineConfig SceneConfig() {
    platform::EngineConfig config;
    config.screenWidth = 540;
    config.screenHeight = 960;
    return config;
}

// A still crowd: nothing moves between frames.
void BM_FrameBuilder_TestScene(benchmark::State& state) {
    platform::Engine engine(SceneConfig());
    RenderTestScene::Build(engine.ActiveScene(), static_cast<int>(state.range(0)));
    platform::FrameBuilder builder;
    builder.Build(540, 960);  // warm: batches, buffers and text layouts exist
    builder.Build(540, 960);
    int calls = 0;
    std::uint64_t frames = 0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        const platform::RenderFrame& f = builder.Build(540, 960);
        calls = f.CountDrawCalls();
        benchmark::DoNotOptimize(f.meshBatches.data());
        ++frames;
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["draw_calls"] = calls;
    state.counters["figures"] = static_cast<double>(state.range(0));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameBuilder_TestScene)->Arg(100)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same crowd played: the engine runs a frame (animation, physics) between
// gatherings, untimed, so every figure's bones have moved when the frame is gathered.
void BM_FrameBuilder_TestSceneRunning(benchmark::State& state) {
    platform::Engine engine(SceneConfig());
    RenderTestScene::Build(engine.ActiveScene(), static_cast<int>(state.range(0)));
    engine.RunFrames(3);
    platform::FrameBuilder builder;
    builder.Build(540, 960);
    for (auto _ : state) {
        state.PauseTiming();
        engine.RunFrame();
        state.ResumeTiming();
        const platform::RenderFrame& f = builder.Build(540, 960);
        benchmark::DoNotOptimize(f.meshBatches.data());
    }
    state.counters["figures"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameBuilder_TestSceneRunning)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
