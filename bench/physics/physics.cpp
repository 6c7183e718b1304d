// Physics costs, in one run: the ragdoll drop stepped straight on Bullet and
// through the engine side by side, and standing, animated figures.
//
//   us_per_ragdoll_step  microseconds per falling ragdoll per physics step
//   engine_over_raw      the engine's cost over raw Bullet's, same settings
//   ms_per_frame         a whole engine frame with that many standing figures
//   vs_1000              the same frame with 2000 figures over 1000

#include <benchmark/benchmark.h>

#include <chrono>

#include "EngineRagdollScene.h"
#include "RawRagdollScene.h"
#include "StandingFiguresScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double g_rawDefaultUs = 0.0;
double g_standing1000Ms = 0.0;
double g_still1000Ms = 0.0;

// Steps a fresh scene through the whole drop per iteration; only the steps are timed.
template <class MakeScene>
void RunDrop(benchmark::State& state, const bench::DropSettings& settings, MakeScene make, double* usOut) {
    double total = 0;
    int awake = 0;
    for (auto _ : state) {
        auto scene = make(settings);
        auto start = Clock::now();
        for (int s = 0; s < bench::DropSteps; ++s) scene->Step();
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        awake = scene->AwakeBodies();
    }
    double us = total * 1e6 / (double(state.iterations()) * bench::DropSteps * settings.ragdolls);
    state.counters["us_per_ragdoll_step"] = us;
    state.counters["awake_bodies_at_3s"] = awake;
    if (usOut) *usOut = us;
}

bench::DropSettings GameTuning() {
    bench::DropSettings s;
    s.solverIterations = 6;
    s.linearDamping = Figure::LinearDrag;
    s.angularDamping = Figure::AngularDrag;
    s.linearSleep = Figure::LinearSleep;
    s.angularSleep = Figure::AngularSleep;
    s.deactivationTime = 0.5f;
    return s;
}

void BM_RagdollDrop_RawBullet_Default(benchmark::State& state) {
    RunDrop(state, bench::DropSettings{},
            [](const bench::DropSettings& s) { return std::make_unique<bench::RawRagdollScene>(s); }, &g_rawDefaultUs);
}

void BM_RagdollDrop_Engine_BulletDefaults(benchmark::State& state) {
    double us = 0;
    RunDrop(state, bench::DropSettings{},
            [](const bench::DropSettings& s) {
                return std::make_unique<bench::EngineRagdollScene>(s, bench::Tuning::BulletDefaults);
            },
            &us);
    if (g_rawDefaultUs > 0) state.counters["engine_over_raw"] = us / g_rawDefaultUs;
}

void BM_RagdollDrop_RawBullet_GameTuning(benchmark::State& state) {
    RunDrop(state, GameTuning(),
            [](const bench::DropSettings& s) { return std::make_unique<bench::RawRagdollScene>(s); }, nullptr);
}

void BM_RagdollDrop_Engine_GameTuning(benchmark::State& state) {
    double us = 0;
    RunDrop(state, GameTuning(),
            [](const bench::DropSettings& s) { return std::make_unique<bench::EngineRagdollScene>(s, bench::Tuning::Game); },
            &us);
    if (g_rawDefaultUs > 0) state.counters["vs_raw_default"] = us / g_rawDefaultUs;
}

void BM_StandingFigures(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool animated = state.range(1) != 0;
    constexpr int frames = 120;
    double total = 0;
    for (auto _ : state) {
        bench::StandingFiguresScene scene(count, animated);
        auto start = Clock::now();
        for (int f = 0; f < frames; ++f) scene.Frame();
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    double ms = total * 1e3 / (double(state.iterations()) * frames);
    state.counters["ms_per_frame"] = ms;
    double& base = animated ? g_standing1000Ms : g_still1000Ms;
    if (count == 1000) base = ms;
    if (count == 2000 && base > 0) state.counters["vs_1000"] = ms / base;
}

BENCHMARK(BM_RagdollDrop_RawBullet_Default)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RagdollDrop_Engine_BulletDefaults)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RagdollDrop_RawBullet_GameTuning)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RagdollDrop_Engine_GameTuning)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
// Args: figures, animated (1) or not (0).
BENCHMARK(BM_StandingFigures)->Args({1000, 1})->Args({2000, 1})->Args({1000, 0})->Args({2000, 0})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
