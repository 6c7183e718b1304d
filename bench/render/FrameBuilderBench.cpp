// CPU cost of gathering a frame (batching by mesh and material, culling,
// shadows) for crowds of eleven-part figures, without any GL.
#include <benchmark/benchmark.h>

#include "app/RenderTestScene.h"
#include "platform/core/Engine.h"
#include "platform/render/FrameBuilder.h"

static void BM_FrameBuilder_TestScene(benchmark::State& state) {
    platform::EngineConfig config;
    config.screenWidth = 540;
    config.screenHeight = 960;
    platform::Engine engine(config);
    RenderTestScene::Build(engine.ActiveScene(), static_cast<int>(state.range(0)));
    platform::FrameBuilder builder;
    int calls = 0;
    for (auto _ : state) {
        const platform::RenderFrame& f = builder.Build(540, 960);
        calls = f.CountDrawCalls();
        benchmark::DoNotOptimize(f.meshBatches.data());
    }
    state.counters["draw_calls"] = calls;
    state.counters["figures"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameBuilder_TestScene)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
