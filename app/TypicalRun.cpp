#include "app/TypicalRun.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/FrameTimeHistogram.h"
#include "app/GameScene.h"
#include "game/hole/Hole.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgradeButton.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/Time.h"
#include "platform/ui/UISystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

using namespace platform;

namespace {
const glm::vec2 Centre(TypicalRun::Width * 0.5f, TypicalRun::Height * 0.35f);

// The measurement in progress: the run, and the timed frames so far.
struct Measurement {
    std::unique_ptr<TypicalRun> run;
    int frames = 0;
    FrameTimeHistogram ms;

    // One frame; false once the last timed frame is done and printed.
    bool Step() {
        const auto start = std::chrono::steady_clock::now();
        run->Frame();
        const double length = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (++frames > TypicalRun::WarmFrames) ms.Add(length);
        if (ms.Count() < static_cast<std::uint64_t>(TypicalRun::TimedFrames)) return true;
        std::printf("bench frame_ms_median=%.3f frame_ms_p99=%.3f frames=%d swallowed=%d\n", ms.Quantile(0.5),
                    ms.Quantile(0.99), static_cast<int>(ms.Count()), run->Swallowed());
        std::fflush(stdout);
        return false;
    }
};

#ifdef __EMSCRIPTEN__
void BrowserStep(void* context) {
    if (!static_cast<Measurement*>(context)->Step()) emscripten_cancel_main_loop();
}
#endif
}  // namespace

int TypicalRun::RunAndPrint(GameData data) {
#ifdef __EMSCRIPTEN__
    // The page stays responsive: one frame per animation callback.
    static Measurement measurement;
    measurement = Measurement{std::make_unique<TypicalRun>(std::move(data))};
    emscripten_set_main_loop_arg(BrowserStep, &measurement, 0, 0);
#else
    Measurement measurement{std::make_unique<TypicalRun>(std::move(data))};
    while (measurement.Step()) {
    }
#endif
    return 0;
}

int TypicalRun::ExpectedFigures(const LevelData& l) {
    // The crowd a level places on average: its first rows hold entry 0's
    // blocks, the others a random entry's.
    double total = 0.0;
    for (int r = 0; r < l.rowsCount; ++r) {
        const bool first = l.rowsCount == 1 || static_cast<float>(r) / static_cast<float>(l.rowsCount - 1) <= 0.1f;
        double perCell = 0.0;
        for (std::size_t i = 0; i < (first ? 1 : l.targtsParameters.size()); ++i) {
            const int n = std::max(0, l.targtsParameters[i].countOnGrid);
            perCell += n * n;
        }
        total += perCell / (first ? 1.0 : static_cast<double>(l.targtsParameters.size())) * l.columnsCount;
    }
    return static_cast<int>(total);
}

LevelData TypicalRun::TypicalLevel(const std::vector<LevelData>& levels) {
    const auto figures = ExpectedFigures;
    const LevelData* best = &levels.front();
    for (const LevelData& l : levels)
        if (std::abs(figures(l) - 300) < std::abs(figures(*best) - 300)) best = &l;
    LevelData level = *best;
    level.time = 3600;
    level.winPercent = 100;
    return level;
}

TypicalRun::TypicalRun(GameData data) : _data(std::move(data)) {
    _data.levels = {TypicalLevel(_data.levels)};
    _engine = std::make_unique<Engine>(EngineConfig{.seed = 11, .screenWidth = Width, .screenHeight = Height});
    _input = &static_cast<ScriptedInput&>(_engine->AddSystem(std::make_unique<ScriptedInput>()));
    _engine->AddSystem(std::make_unique<UISystem>());
    _engine->RegisterScene(1, "Game", [this](Scene& s) { BuildGameScene(s, _data); });
    _engine->LoadSceneImmediate(1);
    _figures = static_cast<int>(HoleTargetsGrid::Instance()->Targets().size());
    Hole::Instance()->UnderGroundTrigger()->HoleTargetEnterEvent.Subscribe([this](HoleTarget&) { ++_swallowed; });
    // Hold the pointer from frame 40 (play starts).
    _input->Press(40, Centre);
}

void TypicalRun::Frame() {
    // The stick swings left and right while it points up or down the crowd,
    // turning back at the ends of the grid.
    const int f = Time::FrameCount() + 1;
    if (f > 40) {
        const glm::vec3 p = Hole::Instance()->Position();
        const auto& borders = HoleTargetsGrid::Instance()->GridVerticalBorders();
        if (p.z > borders.max - 3.0f) _forward = -1.0f;
        if (p.z < borders.min + 3.0f) _forward = 1.0f;
        const float side = std::sin(static_cast<float>(f) * 0.03f);
        _input->Move(f, Centre + glm::vec2(side * 150.0f, _forward * 120.0f));
    }
    _engine->RunFrame();
    if (HoleUpgradePanel* panel = HoleUpgradePanel::Instance(); panel && panel->IsShown()) {
        for (const auto& button : panel->Buttons())
            if (button) {
                button->OnClick();
                break;
            }
    }
    const auto& frame = _builder.Build(Width, Height);
    // Keep the gathering from being optimised away.
    volatile std::size_t batches = frame.meshBatches.size();
    (void)batches;
}
