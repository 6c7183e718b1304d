// Physics costs: the ragdoll drop stepped straight on Bullet and through the
// engine, side by side, and the cost of standing, animated figures.

#include <benchmark/benchmark.h>

#include <chrono>

#include "RawRagdollScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double g_rawDefaultUs = 0.0;

void ReportPerRagdollStep(benchmark::State& state, double seconds, int ragdolls) {
    double us = seconds * 1e6 / (double(state.iterations()) * bench::DropSteps * ragdolls);
    state.counters["us_per_ragdoll_step"] = us;
}

template <class Scene>
double RunDrop(benchmark::State& state, const bench::DropSettings& settings) {
    double total = 0;
    for (auto _ : state) {
        Scene scene(settings);
        auto start = Clock::now();
        for (int s = 0; s < bench::DropSteps; ++s) scene.Step();
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        state.counters["awake_bodies_at_end"] = scene.AwakeBodies();
    }
    ReportPerRagdollStep(state, total, settings.ragdolls);
    return total * 1e6 / (double(state.iterations()) * bench::DropSteps * settings.ragdolls);
}

void BM_RagdollDrop_RawBullet_Default(benchmark::State& state) {
    g_rawDefaultUs = RunDrop<bench::RawRagdollScene>(state, bench::DropSettings{});
}
BENCHMARK(BM_RagdollDrop_RawBullet_Default)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
