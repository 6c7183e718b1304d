// The stress level: the game scene in play with 1000 figures on the grid and
// the hole standing among them (figures fleeing); an explosion of the physics
// layer knocks the 100 standing figures nearest to it down at once, so 1100
// ragdoll bodies fall, and the figures stand up again.
//  - BM_StressLevel/600: one explosion every ten seconds (two in the run).
//  - BM_StressLevel/180: one every three seconds, so a crowd is nearly always
//    down: the sustained worst case.
// One iteration is one headless frame plus the gathering of what it draws
// (everything but the GL calls), on this one thread.
//  frame_ms_median, frame_ms_p99: this thread's CPU time per frame, over
//  every frame measured; wall_ms_median: the same frames by the wall clock.
//  gather_ms_median: of that, the gathering of what is drawn.
//  ragdolls_max: figures down at once at the worst frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include <filesystem>

#include "app/GameData.h"
#include "app/GameScene.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "game/flow/LevelData.h"
#include "game/targets/HoleTarget.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/Material.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

constexpr int Knocked = 100;

// This thread's CPU time: the machine the figures are taken on is shared, and
// wall time there counts the other processes' turns too.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Knocks the `count` standing figures nearest to `at` over with one blast.
int Blast(HoleTargetsGrid& grid, glm::vec3 at, int count) {
    std::vector<std::pair<float, HoleTarget*>> standing;
    for (const auto& ref : grid.Targets()) {
        HoleTarget* t = ref.Get();
        if (!t || t->IsCollected() || (t->State() != HoleTargetState::Idle && t->State() != HoleTargetState::Running))
            continue;
        standing.push_back({glm::distance(t->GetTransform().GetPosition(), at), t});
    }
    const std::size_t n = std::min<std::size_t>(standing.size(), static_cast<std::size_t>(count));
    std::partial_sort(standing.begin(), standing.begin() + static_cast<std::ptrdiff_t>(n), standing.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    const float radius = n ? standing[n - 1].first + 1.0f : 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        HoleTarget* t = standing[i].second;
        t->BecomeRagdoll(false);
        // 600 N on each of the eleven parts, shared by the parts the figure
        // simulates at its detail: the same blast whatever the detail.
        const float share = 600.0f * static_cast<float>(t->BodiesAt(RagdollDetail::Full)) /
                            static_cast<float>(std::max(1, t->BodiesAt(t->Detail())));
        for (Rigidbody* body : t->GetGameObject().GetComponentsInChildren<Rigidbody>())
            body->AddExplosionForce(share, at, radius, 0.5f);
        t->StandUp(1.0f);
    }
    return static_cast<int>(n);
}

void BM_StressLevel(benchmark::State& state) {
    const int framesBetweenBlasts = static_cast<int>(state.range(0));
    // The game scene as the app builds it, with the one stress level, played:
    // the pointer is held from frame 31 (the joystick at rest), so the
    // figures near the hole flee and the clock runs.
    Assets::SetRoot(GOBBLE_ASSETS_DIR);
    GameDataResult loaded = LoadGameData();
    if (!loaded.data) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    GameData data = std::move(*loaded.data);
    LevelData level;
    level.name = "stress";
    level.targetTemplates = {HoleTargetPrefab::Make()};
    level.targtsParameters = {HoleTargetParameters{1, 0.85f, 5, {Material::Create("Block", {0.3f, 0.6f, 1.0f})}}};
    level.gridElementSize = 4.5f;
    level.rowsCount = 8;
    level.columnsCount = 5;  // 40 cells of 25: 1000 figures
    level.winPercent = 100;
    level.time = 3600;
    data.levels = {level};
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "gobble-bench-stress";
    std::filesystem::remove_all(folder);
    Engine engine(EngineConfig{.dataDir = folder, .seed = 5});
    auto& input = static_cast<ScriptedInput&>(engine.AddSystem(std::make_unique<ScriptedInput>()));
    engine.AddSystem(std::make_unique<UISystem>());
    engine.RegisterScene(1, "Game", [&data](Scene& s) { BuildGameScene(s, data); });
    engine.LoadSceneImmediate(1);
    input.Press(31, {540.0f, 700.0f});
    HoleTargetsGrid& grid = *HoleTargetsGrid::Instance();
    FrameBuilder builder;
    std::vector<double> gatherMs;
    auto frame = [&] {
        engine.RunFrame();
        const double gather = ThreadMs();
        benchmark::DoNotOptimize(builder.Build(1080, 1920));
        gatherMs.push_back(ThreadMs() - gather);
    };
    for (int i = 0; i < 90; ++i) frame();
    gatherMs.clear();

    std::vector<double> frameMs, wallMs;
    int ragdollsMax = 0, blasts = 0, frameIndex = 0;
    for (auto _ : state) {
        const auto wall = std::chrono::steady_clock::now();
        const double start = ThreadMs();
        if (frameIndex++ % framesBetweenBlasts == 0) {
            const float z = grid.GridVerticalBorders().min + 6.0f + 9.0f * static_cast<float>(blasts++ % 4);
            Blast(grid, {0.0f, 0.0f, z}, Knocked);
        }
        frame();
        frameMs.push_back(ThreadMs() - start);
        wallMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count());
        int down = 0;
        for (const auto& ref : grid.Targets())
            if (ref && ref->State() == HoleTargetState::Ragdoll) ++down;
        ragdollsMax = std::max(ragdollsMax, down);
    }
    state.counters["frame_ms_median"] = Quantile(frameMs, 0.5);
    state.counters["frame_ms_p99"] = Quantile(frameMs, 0.99);
    state.counters["wall_ms_median"] = Quantile(wallMs, 0.5);
    state.counters["gather_ms_median"] = Quantile(gatherMs, 0.5);
    std::filesystem::remove_all(folder);
    state.counters["figures"] = static_cast<double>(grid.Targets().size());
    state.counters["ragdolls_max"] = ragdollsMax;
}
BENCHMARK(BM_StressLevel)->Arg(600)->Arg(180)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
