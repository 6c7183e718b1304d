// A typical level without the draw: 300 figures on the grid, the visibility
// optimizer, the hole sliding through the crowd and swallowing as it goes
// (figures fleeing, tipping, falling, being counted and removed), a whole
// headless frame per iteration.
//  - BM_HoleLevel/0: the hole keeps moving, swallowing steadily.
//  - BM_HoleLevel/1: the hole stands at the edge of the crowd: only
//    fleeing and standing figures, the frames without a swallow, which must
//    not touch the heap (allocs_per_quiet_frame).
#include <benchmark/benchmark.h>

#include "app/prefabs/GroundPrefab.h"
#include "app/prefabs/HolePrefab.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "game/flow/LevelData.h"
#include "game/hole/Hole.h"
#include "game/hole/HoleTargetMainTrigger.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/targets/HoleTargetsCountOptimizer.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

void BM_HoleLevel(benchmark::State& state) {
    const bool standing = state.range(0) == 1;
    Engine engine(EngineConfig{.seed = 4});
    engine.Instantiate(GroundPrefab::Make());
    GameObject& cam = engine.CreateGameObject("Camera");
    cam.AddComponent<Camera>();
    GameObject& managers = engine.CreateGameObject("Managers");
    HoleTargetsGrid& grid = managers.AddComponent<HoleTargetsGrid>();
    managers.AddComponent<HoleTargetsCountOptimizer>().SetIterationsInterval(0.5f);

    LevelData level;
    level.targetTemplates = {HoleTargetPrefab::Make()};
    level.targtsParameters = {HoleTargetParameters{10, 0.8f, 2, {Material::Create("Block", {0.3f, 0.6f, 1.0f})}}};
    level.gridElementSize = 2.4f;
    level.rowsCount = 15;
    level.columnsCount = 5;  // 75 cells of 4: 300 figures
    grid.Generate(level);
    Hole& hole = *engine.Instantiate(HolePrefab::Make()).GetComponent<Hole>();
    hole.Init();
    int swallowed = 0;
    hole.UnderGroundTrigger()->HoleTargetEnterEvent.Subscribe([&](HoleTarget&) { ++swallowed; });

    const float zMin = grid.GridVerticalBorders().min, zMax = grid.GridVerticalBorders().max;
    float x = 0.0f, dir = 1.0f;
    auto frame = [&] {
        if (!standing) {
            // Zig-zag through the crowd at the hole's base speed.
            glm::vec3 p = hole.Position() + glm::vec3(0.0f, 0.0f, dir * 6.0f / 60.0f);
            if (p.z > zMax - 2.0f || p.z < zMin + 2.0f) {
                dir = -dir;
                x = x > 2.0f ? -3.0f : x + 2.5f;
            }
            p.x = x;
            hole.SetPosition(p);
        }
        cam.GetTransform().SetPosition(hole.Position() + glm::vec3(0, 11, -10));
        cam.GetTransform().LookAt(hole.Position());
        engine.RunFrame();
    };
    for (int i = 0; i < 120; ++i) frame();

    std::uint64_t quietAllocs = 0, quietFrames = 0, frames = 0;
    for (auto _ : state) {
        const int before = swallowed;
        const int records = hole.MainTrigger()->RecordsCount();
        const std::size_t targets = grid.Targets().size();
        const std::uint64_t allocs = AllocationCounter::Count();
        frame();
        const std::uint64_t used = AllocationCounter::Count() - allocs;
        ++frames;
        if (swallowed == before && records == hole.MainTrigger()->RecordsCount() && targets == grid.Targets().size()) {
            ++quietFrames;
            quietAllocs += used;
        }
    }
    state.counters["figures_left"] = static_cast<double>(grid.Targets().size());
    state.counters["swallowed"] = swallowed;
    state.counters["quiet_share"] = frames ? double(quietFrames) / double(frames) : 0.0;
    state.counters["allocs_per_quiet_frame"] = quietFrames ? double(quietAllocs) / double(quietFrames) : 0.0;
}
BENCHMARK(BM_HoleLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
