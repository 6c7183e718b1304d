#pragma once
#include <memory>
#include <vector>

#include "app/GameData.h"
#include "platform/core/Engine.h"
#include "platform/render/FrameBuilder.h"

namespace platform {
class ScriptedInput;
}

// The typical level, played by a script: the game scene with the designed
// level whose crowd is closest to 300 figures, the pointer working the
// floating joystick along a slow weave up and down the crowd, an upgrade
// taken whenever the panel opens, and the render frame gathered (everything
// but the GL draw). The native benchmark and the browser's measurement run
// this same script, so their figures compare.
class TypicalRun {
public:
    static constexpr int Width = 1080, Height = 1920;
    static constexpr int WarmFrames = 120;    // play under way, batches and buffers warm
    static constexpr int TimedFrames = 1800;  // the frames a measurement times

    // Plays the run as a program: warm frames, then the timed ones (one per
    // browser callback on the web), and prints
    // "bench frame_ms_median=M frame_ms_p99=P frames=N swallowed=S". Returns
    // the exit status (on the web, 0 once the frames are scheduled).
    static int RunAndPrint(GameData data);

    // The figures a level's grid places on average.
    static int ExpectedFigures(const LevelData& level);
    // The designed level nearest 300 figures, with a clock long enough for the run.
    static LevelData TypicalLevel(const std::vector<LevelData>& levels);

    // Builds the scene from `data` (its levels are replaced by the typical one).
    explicit TypicalRun(GameData data);

    // One scripted frame.
    void Frame();

    platform::Engine& GetEngine() { return *_engine; }
    int Figures() const { return _figures; }
    int Swallowed() const { return _swallowed; }

private:
    GameData _data;
    std::unique_ptr<platform::Engine> _engine;
    platform::ScriptedInput* _input = nullptr;
    platform::FrameBuilder _builder;
    int _figures = 0;
    int _swallowed = 0;
    float _forward = 1.0f;
};
