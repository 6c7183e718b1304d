// Per-frame cost of animated figures: 1000 and 2000 of the mannequin's
// 11-bone rig running the figure's Idle/Run state machine (half of them
// fleeing, and every frame a few switch over and cross-fade).
//  - BM_AnimatorsOnly: bare rigs, so the figure is the animator's work alone.
//  - BM_StandingFigures/N/1: the real prefab (ragdoll bodies, root trigger,
//    renderers), so the figure is animation and physics together, a whole
//    headless frame; /N/0 the same frame with the animators off.
// Steady-state frames must not touch the heap (allocs_per_frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "app/prefabs/Figure.h"
#include "app/prefabs/FigureRig.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

std::shared_ptr<const AnimatorController> Controller() {
    static auto c = AnimatorController::Load(std::filesystem::path(GOBBLE_ASSETS_DIR) / "animations" / "Figure.controller.json");
    return c;
}

GameObject& BareRig(Engine& engine, glm::vec3 at) {
    GameObject& root = engine.CreateGameObject("Figure");
    root.GetTransform().SetPosition(at);
    std::array<Transform*, FigureRig::BoneCount> bones{};
    for (int i = 0; i < FigureRig::BoneCount; ++i) {
        const FigureBone& b = FigureRig::Bones[std::size_t(i)];
        Transform* parent = b.parent < 0 ? &root.GetTransform() : bones[std::size_t(b.parent)];
        bones[std::size_t(i)] = &engine.CreateGameObject(b.name, parent).GetTransform();
        bones[std::size_t(i)]->SetLocalPosition(b.localPosition);
    }
    root.AddComponent<Animator>().SetController(Controller());
    return root;
}

// Half the figures flee; each frame 1% of them change their mind.
struct Crowd {
    std::vector<Animator*> animators;
    int frame = 0;
    void Drive() {
        const std::size_t n = animators.size();
        for (std::size_t k = 0; k < n / 100 + 1; ++k) {
            const std::size_t i = (static_cast<std::size_t>(frame) * 37 + k * 101) % n;
            animators[i]->SetFloat("Speed", animators[i]->GetFloat("Speed") > 0.0f ? 0.0f : 1.5f);
        }
        ++frame;
    }
};

template <class Frame>
void Measure(benchmark::State& state, Frame&& frame, std::size_t figures) {
    for (int i = 0; i < 120; ++i) frame();  // settle: clips bound, fades under way, physics asleep
    std::uint64_t frames = 0;
    const std::uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const double allocations = static_cast<double>(AllocationCounter::Count() - before);
    state.counters["allocs_per_frame"] = allocations / static_cast<double>(frames);
    state.counters["figures"] = static_cast<double>(figures);
    // Seconds per figure and frame (the time column is per frame).
    state.counters["per_figure"] = benchmark::Counter(static_cast<double>(figures),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_AnimatorsOnly(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine(EngineConfig{.seed = 1});
    Crowd crowd;
    for (int i = 0; i < count; ++i) {
        GameObject& root = BareRig(engine, {float(i % 50) * 2.0f, 0.0f, float(i / 50) * 2.0f});
        Animator* a = root.GetComponent<Animator>();
        if (i % 2) a->SetFloat("Speed", 1.5f);
        crowd.animators.push_back(a);
    }
    Measure(state, [&] {
        crowd.Drive();
        engine.RunFrame();
    }, std::size_t(count));
}

void BM_StandingFigures(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool animate = state.range(1) != 0;  // 0: animators off, the rest of the frame alone
    Engine engine(EngineConfig{.seed = 1});
    GameObject& ground = engine.CreateGameObject("Ground");
    ground.SetLayer(LayerMask::NameToLayer("Ground"));
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({400, 1, 400});
    const Prefab prefab = Figure::MakePrefab();
    Crowd crowd;
    for (int i = 0; i < count; ++i) {
        GameObject& root = engine.Instantiate(prefab, {float(i % 50) * 2.0f - 50.0f, 0.0f, float(i / 50) * 2.0f - 50.0f},
                                              glm::quat(1, 0, 0, 0));
        Animator* a = root.GetComponent<Animator>();
        if (i % 2) a->SetFloat("Speed", 1.5f);
        if (!animate) a->SetEnabled(false);
        crowd.animators.push_back(a);
    }
    Measure(state, [&] {
        crowd.Drive();
        engine.RunFrame();
    }, std::size_t(count));
}

}  // namespace

BENCHMARK(BM_AnimatorsOnly)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StandingFigures)->ArgsProduct({{1000, 2000}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
