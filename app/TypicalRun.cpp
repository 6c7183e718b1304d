#include "app/TypicalRun.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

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

// The measurement in progress: the run, whose turn it is, and the timed frames so far.
struct Measurement {
    std::unique_ptr<ScriptedRun> run;
    MeasurePlan plan;
    FrameTimeHistogram backToBack, paced;
    bool warm = false;
    bool pacedTurn = false;
    int pacedLeft = 0;  // paced frames left in this turn

    double TimedFrame() {
        const auto start = std::chrono::steady_clock::now();
        run->Frame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    std::uint64_t Timed() const { return static_cast<std::uint64_t>(plan.timedFrames); }

    bool PacedNext() const { return warm && pacedTurn; }

    // One tick of the clock: the warm frames or a back-to-back turn at once, or one
    // paced frame. False once both kinds have their timed frames and the line is printed.
    bool Tick() {
        if (!warm) {
            for (int i = 0; i < plan.warmFrames; ++i) run->Frame();
            warm = true;
        } else if (!pacedTurn) {
            run->Frame();  // it follows a wait: not a back-to-back frame
            for (int i = 0; i < plan.turnFrames && backToBack.Count() < Timed(); ++i)
                backToBack.Add(TimedFrame());
            if (paced.Count() < Timed()) {
                pacedTurn = true;
                pacedLeft = plan.turnFrames;
            }
        } else {
            paced.Add(TimedFrame());
            // The turn ends after its frames, or once enough are timed; the paced
            // frames go on alone if the back-to-back ones are done.
            if (--pacedLeft == 0 || paced.Count() >= Timed()) {
                pacedTurn = backToBack.Count() >= Timed() && paced.Count() < Timed();
                pacedLeft = plan.turnFrames;
            }
        }
        if (backToBack.Count() < Timed() || paced.Count() < Timed()) return true;
        std::printf("bench frame_ms_median=%.3f frame_ms_p99=%.3f frames=%d swallowed=%d paced_ms_median=%.3f "
                    "paced_ms_p99=%.3f\n",
                    backToBack.Quantile(0.5), backToBack.Quantile(0.99), static_cast<int>(backToBack.Count()),
                    run->Swallowed(), paced.Quantile(0.5), paced.Quantile(0.99));
        std::fflush(stdout);
        return false;
    }
};

#ifdef __EMSCRIPTEN__
void BrowserTick(void* context) {
    if (!static_cast<Measurement*>(context)->Tick()) emscripten_cancel_main_loop();
}
#endif
}  // namespace

int MeasureAndPrint(std::unique_ptr<ScriptedRun> run, MeasurePlan plan) {
#ifdef __EMSCRIPTEN__
    // The page stays responsive and paces by itself: one tick per animation frame.
    static Measurement measurement;
    measurement = Measurement{std::move(run), plan};
    emscripten_set_main_loop_arg(BrowserTick, &measurement, 0, 0);
#else
    using Clock = std::chrono::steady_clock;
    const auto tick = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(plan.tickMs));
    Measurement measurement{std::move(run), plan};
    Clock::time_point next{};
    bool paced = false;
    do {
        // A paced turn starts a full tick after the turn before it, as the page's does.
        if (measurement.PacedNext()) {
            next = paced ? std::max(next + tick, Clock::now()) : Clock::now() + tick;
            plan.sleepUntil(next);
        }
        paced = measurement.PacedNext();
    } while (measurement.Tick());
#endif
    return 0;
}

int TypicalRun::RunAndPrint(GameData data) { return MeasureAndPrint(std::make_unique<TypicalRun>(std::move(data))); }

int TypicalRun::ExpectedFigures(const LevelData& l) {
    // The crowd a level places on average.
    return static_cast<int>(HoleTargetsGrid::Spread(l).mean);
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
    // The engine owns the input; this pointer is only borrowed from it.
    _input = &static_cast<ScriptedInput&>(_engine->AddSystem(std::make_unique<ScriptedInput>()));
    _engine->AddSystem(std::make_unique<UISystem>());
    // The builder captures `this`, so the run must stay at one address; RunAndPrint keeps it
    // behind a unique_ptr.
    _engine->RegisterScene(1, "Game", [this](Scene& s) { BuildGameScene(s, _data); });
    _engine->LoadSceneImmediate(1);
    // Read after the load, since the grid and the hole exist only once the scene is built.
    _figures = static_cast<int>(HoleTargetsGrid::Instance()->Targets().size());
    Hole::Instance()->UnderGroundTrigger()->HoleTargetEnterEvent.Subscribe([this](HoleTarget&) { ++_swallowed; });
    // Hold the pointer from frame 40 (play starts).
    _input->Press(40, Centre);
}

void TypicalRun::Frame() {
    // The stick swings left and right while it points up or down the crowd,
    // turning back at the ends of the grid.
    const int f = Time::FrameCount() + 1;
    // `f` is the frame about to run, so moves start at 41, right after the press at 40.
    if (f > 40) {
        const glm::vec3 p = Hole::Instance()->Position();
        const auto& borders = HoleTargetsGrid::Instance()->GridVerticalBorders();
        // Between the two margins the direction is kept. With borders at -10 and 10, it flips
        // above 7 and below -7.
        if (p.z > borders.max - 3.0f) _forward = -1.0f;
        if (p.z < borders.min + 3.0f) _forward = 1.0f;
        const float side = std::sin(static_cast<float>(f) * 0.03f);
        _input->Move(f, Centre + glm::vec2(side * 150.0f, _forward * 120.0f));
    }
    _engine->RunFrame();
    if (HoleUpgradePanel* panel = HoleUpgradePanel::Instance(); panel && panel->IsShown()) {
        for (const auto& button : panel->Buttons())
            if (button) {
                // Takes the first button present and stops, so one frame makes at most one choice.
                button->OnClick();
                break;
            }
    }
    const auto& frame = _builder.Build(Width, Height);
    // Keep the gathering from being optimised away.
    volatile std::size_t batches = frame.meshBatches.size();
    (void)batches;
}
