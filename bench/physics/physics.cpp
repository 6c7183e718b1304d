// Physics costs, in one run: the ragdoll drop stepped straight on Bullet and
// through the engine side by side, and standing, animated figures.
//
//   us_per_ragdoll_step  microseconds per falling ragdoll per physics step
//   engine_over_raw      the engine's cost over raw Bullet's, same settings
//   ms_per_frame         a whole engine frame with that many standing figures
//   vs_1000              the same frame with 2000 figures over 1000, measured in turns

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "EngineRagdollScene.h"
#include "RawRagdollScene.h"
#include "StandingFiguresScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double g_rawDefaultUs = 0.0;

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

double StandingFrameMs(int count, bool animated, int frames) {
    bench::StandingFiguresScene scene(count, animated);
    auto start = Clock::now();
    for (int f = 0; f < frames; ++f) scene.Frame();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

void BM_StandingFigures(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool animated = state.range(1) != 0;
    constexpr int frames = 120;
    double total = 0;
    for (auto _ : state) {
        const double ms = StandingFrameMs(count, animated, frames);
        state.SetIterationTime(ms * frames / 1e3);
        total += ms;
    }
    state.counters["ms_per_frame"] = total / double(state.iterations());
}

// How the cost grows: 1000 and 2000 figures measured in turns, each pair
// close together in time, so that a noisy neighbour slows both of a pair
// rather than one side of the comparison. vs_1000 is the median of the pairs'
// ratios.
void BM_StandingFiguresGrowth(benchmark::State& state) {
    const bool animated = state.range(0) != 0;
    constexpr int frames = 120;
    std::vector<double> ratios, small, large;
    for (auto _ : state) {
        const double a = StandingFrameMs(1000, animated, frames);
        const double b = StandingFrameMs(2000, animated, frames);
        state.SetIterationTime((a + b) * frames / 1e3);
        small.push_back(a);
        large.push_back(b);
        ratios.push_back(b / a);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["ms_per_frame_1000"] = median(small);
    state.counters["ms_per_frame_2000"] = median(large);
    state.counters["vs_1000"] = median(ratios);
}

BENCHMARK(BM_RagdollDrop_RawBullet_Default)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RagdollDrop_Engine_BulletDefaults)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RagdollDrop_RawBullet_GameTuning)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RagdollDrop_Engine_GameTuning)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
// Args: figures, animated (1) or not (0).
BENCHMARK(BM_StandingFigures)->Args({1000, 1})->Args({2000, 1})->Args({1000, 0})->Args({2000, 0})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Arg: animated (1) or not (0).
BENCHMARK(BM_StandingFiguresGrowth)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(4.0);

}  // namespace

BENCHMARK_MAIN();
