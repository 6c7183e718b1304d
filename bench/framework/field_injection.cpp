// What field injection adds to building a figure: the same prefab built
// plain, and with a component whose renderers, ragdoll bodies and joints are
// filled from the figure's children. A level builds hundreds of figures at load.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/prefabs/Figure.h"
#include "framework/utilities/FieldInjector.h"
#include "platform/core/Engine.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;
using namespace KeldoGames;

namespace {

// Its lists stay empty in the plain build; they are filled only when an injector calls
// InjectFields.
struct RagdollRefs : Component, IHasInjectedFields {
    std::vector<Ref<MeshRenderer>> renderers;
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<CharacterJoint>> joints;
    void InjectFields(FieldInjector& in) override {
        in.Inject(renderers, InjectFieldAttribute(From::Children));
        in.Inject(bodies, InjectFieldAttribute(From::Children));
        in.Inject(joints, InjectFieldAttribute(From::Children));
    }
};

// Times the Instantiate calls alone. The engine is created while the clock is paused, and the
// inner scope ends while it is paused again, so tearing down the figures is not counted either.
void BuildFigures(benchmark::State& state, const Prefab& prefab) {
    PhysicsLayers::LoadDefaultAssets();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            state.ResumeTiming();
            for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(&engine.Instantiate(prefab));
            state.PauseTiming();
        }
        // The clock must be running again before the loop takes its next pass.
        state.ResumeTiming();
    }
    // Counts figures, not passes: 10 iterations of 200 report 2000 items.
    state.SetItemsProcessed(state.iterations() * count);
}

// The baseline carries the same RagdollRefs component, so the difference from
// BM_FigureBuildInjected is the injection and not the cost of adding a component.
void BM_FigureBuild(benchmark::State& state) {
    BuildFigures(state, Figure::MakePrefab([](GameObject& root, const FigureParts&) { root.AddComponent<RagdollRefs>(); }));
}

void BM_FigureBuildInjected(benchmark::State& state) {
    BuildFigures(state, FieldInjector::WithInjection(Figure::MakePrefab(
                            [](GameObject& root, const FigureParts&) { root.AddComponent<RagdollRefs>(); })));
}

// The filling step alone, on one figure built once.
void BM_InjectOneFigure(benchmark::State& state) {
    PhysicsLayers::LoadDefaultAssets();
    Engine engine;
    GameObject& figure = engine.Instantiate(
        Figure::MakePrefab([](GameObject& root, const FigureParts&) { root.AddComponent<RagdollRefs>(); }));
    // The same figure is injected on each pass, which keeps instantiation out of the measured
    // time.
    for (auto _ : state) benchmark::DoNotOptimize(FieldInjector::InjectHierarchy(figure));
}

}  // namespace

BENCHMARK(BM_FigureBuild)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FigureBuildInjected)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InjectOneFigure)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
