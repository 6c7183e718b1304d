#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/GameData.h"
#include "platform/core/Engine.h"
#include "platform/render/FrameBuilder.h"

namespace platform {
class ScriptedInput;
}

// A scripted run a measurement plays, one frame at a time.
class ScriptedRun {
public:
    virtual ~ScriptedRun() = default;
    virtual void Frame() = 0;
    virtual int Swallowed() const = 0;
};

// The typical level, played by a script: the game scene with the designed
// level whose crowd is closest to 300 figures, the pointer working the
// floating joystick along a slow weave up and down the crowd, an upgrade
// taken whenever the panel opens, and the render frame gathered (everything
// but the GL draw). The native benchmark and the browser's measurement run
// this same script, so their figures compare.
class TypicalRun : public ScriptedRun {
public:
    static constexpr int Width = 1080, Height = 1920;
    static constexpr int WarmFrames = 120;    // play under way, batches and buffers warm
    static constexpr int TimedFrames = 1800;  // the frames a measurement times

    static constexpr int TurnFrames = 60;     // frames in one turn of back to back or paced

    // MeasureAndPrint on this run.
    static int RunAndPrint(GameData data);

    // The figures a level's grid places on average.
    static int ExpectedFigures(const LevelData& level);
    // The designed level nearest 300 figures, with a clock long enough for the run.
    static LevelData TypicalLevel(const std::vector<LevelData>& levels);

    // Builds the scene from `data` (its levels are replaced by the typical one).
    explicit TypicalRun(GameData data);

    // One scripted frame.
    void Frame() override;

    platform::Engine& GetEngine() { return *_engine; }
    int Figures() const { return _figures; }
    int Swallowed() const override { return _swallowed; }

private:
    GameData _data;
    std::unique_ptr<platform::Engine> _engine;
    platform::ScriptedInput* _input = nullptr;
    platform::FrameBuilder _builder;
    int _figures = 0;
    int _swallowed = 0;
    float _forward = 1.0f;
};

// How a measurement plays: the frames before timing, the timed frames of each
// kind, the frames of a turn, and the native tick (the page's is its animation frame).
struct MeasurePlan {
    int warmFrames = TypicalRun::WarmFrames;
    int timedFrames = TypicalRun::TimedFrames;
    int turnFrames = TypicalRun::TurnFrames;
    double tickMs = 1000.0 / 60.0;
    // How the native run waits for a tick; a test puts its own here to see the waits
    // without reading a clock.
    std::function<void(std::chrono::steady_clock::time_point)> sleepUntil = [](auto until) {
        std::this_thread::sleep_until(until);
    };
};

// Plays `run` as a program and prints its figures on one line:
// "bench frame_ms_median=M frame_ms_p99=P frames=N swallowed=S paced_ms_median=M
// paced_ms_p99=P". After the warm frames it takes turns, a turn (a second) each: frames back
// to back (the "frame_ms" figures; a turn's first frame, which follows a wait, is not
// timed) and paced, one per tick of 16.7 ms (natively it sleeps to the next tick; the
// page runs one per animation frame), until each has its timed frames. Both kinds
// thus see the same stretch of play. Returns the exit status (on the web, 0 once the
// frames are scheduled).
int MeasureAndPrint(std::unique_ptr<ScriptedRun> run, MeasurePlan plan = {});
