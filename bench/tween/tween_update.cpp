// The tween runtime's per-frame cost: 1000 running tweens of mixed kinds, the
// same number inside looping sequences, transform tweens on scene objects, and
// a churn of tweens made and killed every frame. Steady-state frames must not
// touch the heap (allocs_per_frame).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenSystem.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

// Passed as both arguments of every Update, so each frame advances the tweens by the same step,
// however long the frame really took.
constexpr float Frame = 1.0f / 60.0f;
// Six eases against four kinds of tween: picking by i % 6 and i % 4 gives each kind three eases.
// The floats (i = 0, 4, 8) get entries 0, 4 and 2.
constexpr std::array<Ease, 6> Eases = {Ease::Linear, Ease::OutQuad, Ease::InOutSine,
                                       Ease::OutBack, Ease::OutBounce, Ease::OutElastic};

// The values being tweened. The lambdas hold a reference to this struct and an index, so it must
// stay alive as long as frames run. The quaternions start at identity (w comes first), a valid
// rotation to turn from.
struct Values {
    std::vector<float> f;
    std::vector<glm::vec3> v;
    std::vector<glm::quat> q;
    std::vector<Color> c;
    explicit Values(int n) : f(n), v(n), q(n, glm::quat(1, 0, 0, 0)), c(n) {}
};

template <class Body>
void MeasureFrames(benchmark::State& state, Body&& frame) {
    // These 30 frames cover half a second of tween time. They run before the state loop, so
    // neither their time nor their allocations are counted.
    for (int i = 0; i < 30; ++i) frame();  // warm: starts read, capacities settled
    std::uint64_t frames = 0;
    // Read after the warm frames and again right after the loop, so the difference covers the
    // measured frames and leaves out the counters' own allocations.
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_TweenUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager tweens;
    Values values(count);
    for (int i = 0; i < count; ++i) {
        Tween t;
        switch (i % 4) {
        // The index is captured by value because i is gone once the loop ends, while the lambdas
        // run in every later frame.
        case 0: t = tweens.To([&, i] { return values.f[i]; }, [&, i](float x) { values.f[i] = x; }, 10.0f, 1.0f); break;
        case 1:
            t = tweens.To([&, i] { return values.v[i]; }, [&, i](glm::vec3 x) { values.v[i] = x; }, glm::vec3(1, 2, 3), 0.7f);
            break;
        case 2:
            t = tweens.To([&, i] { return values.q[i]; }, [&, i](glm::quat x) { values.q[i] = x; },
                          glm::angleAxis(2.0f, glm::vec3(0, 1, 0)), 1.3f);
            break;
        default:
            t = tweens.To([&, i] { return values.c[i]; }, [&, i](Color x) { values.c[i] = x; }, Color::Red(), 0.5f);
            break;
        }
        // Looping keeps the tweens running past their 0.5 to 1.3 seconds. The empty OnUpdate adds
        // the cost of a callback to each tween.
        t.SetEase(Eases[static_cast<std::size_t>(i) % Eases.size()]).SetLoops(-1, LoopType::Yoyo).OnUpdate([] {});
    }
    MeasureFrames(state, [&] { tweens.Update(Frame, Frame); });
    // Read after the run: a figure below count would mean that tweens had ended and the frames had
    // less work.
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}

void BM_FloatTweenUpdate(benchmark::State& state) {
    // The common case: plain floats with the default easing.
    const int count = static_cast<int>(state.range(0));
    TweenManager tweens;
    std::vector<float> values(static_cast<std::size_t>(count));
    // The lambdas refer straight to the vector's elements, so the vector must not be resized while
    // the tweens run.
    for (float& v : values) {
        tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.75f).SetLoops(-1, LoopType::Yoyo);
    }
    MeasureFrames(state, [&] { tweens.Update(Frame, Frame); });
}

void BM_SequenceUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));  // tweens, four per sequence
    TweenManager tweens;
    Values values(count);
    // The count must be a multiple of four, or the last group would index past the values. 1000
    // tweens make 250 sequences.
    for (int i = 0; i < count; i += 4) {
        Sequence s = tweens.CreateSequence();
        for (int k = 0; k < 4; ++k) {
            const int j = i + k;
            s.Append(tweens.To([&, j] { return values.f[j]; }, [&, j](float x) { values.f[j] = x; }, 1.0f, 0.25f));
        }
        s.AppendCallback([] {}).SetLoops(-1, LoopType::Yoyo);
    }
    MeasureFrames(state, [&] { tweens.Update(Frame, Frame); });
}

void BM_TransformTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    for (int i = 0; i < count; ++i) {
        Transform& t = engine.CreateGameObject("floater").GetTransform();
        TweenLocalMove(t, glm::vec3(0, 0, 1), 0.6f).SetRelative().SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InCubic);
    }
    // The manager belongs to the engine's TweenSystem. Only it is updated and no engine frame
    // runs, so the cost of the rest of the engine stays out of the figure.
    TweenManager& tweens = engine.GetOrAddSystem<TweenSystem>().Manager();
    MeasureFrames(state, [&] { tweens.Update(Frame, Frame); });
}

void BM_TweenChurn(benchmark::State& state) {
    // Every frame: 100 short tweens and delayed calls made, 100 killed.
    TweenManager tweens;
    tweens.Reserve(2048);
    std::vector<float> values(100);
    std::vector<Tween> live(100);
    int frame = 0;
    MeasureFrames(state, [&] {
        for (int i = 0; i < 100; ++i) {
            // In the first frame these handles are still default-constructed, so Kill has to
            // accept a handle without a tween. Later it ends the tween made one frame before, long
            // before its 0.5 seconds are over.
            live[static_cast<std::size_t>(i)].Kill();
            float* v = &values[static_cast<std::size_t>(i)];
            // Odd slots get a float tween and even slots a delayed call, 50 of each per frame.
            live[static_cast<std::size_t>(i)] =
                (i % 2) ? tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f)
                        : tweens.DelayedCall(0.5f, [v] { *v = 0.0f; });
        }
        tweens.Update(Frame, Frame);
        ++frame;
    });
}

}  // namespace

BENCHMARK(BM_TweenUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloatTweenUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SequenceUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);
// Takes no Arg, since the churn is fixed at 100 slots.
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
