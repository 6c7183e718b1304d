#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameData.h"
#include "app/TypicalRun.h"
#include "platform/core/Engine.h"
#include "platform/render/FrameBuilder.h"

// The late game, played by the bot: the game scene on the largest designed
// level (the one whose grid places the most figures), every upgrade at its
// last level, so rockets, lightnings, waves of balls and the magnet are all at
// work, and the level's clock long enough for any run. Each frame gathers what
// it draws (everything but the GL calls). BM_LateGame and --bench-late play it.
class LateRun : public ScriptedRun {
public:
    static constexpr int Width = 1080, Height = 1920;

    // MeasureAndPrint on this run.
    static int RunAndPrint(GameData data);

    // The index of the designed level whose grid places the most figures.
    static int LargestLevel(const std::vector<LevelData>& levels);

    // Builds the scene from `data`, its preferences kept in a fresh folder of
    // the temporary directory, removed again with the run.
    explicit LateRun(GameData data);
    ~LateRun() override;

    void Frame() override;
    int Swallowed() const override { return _swallowed; }

    platform::Engine& GetEngine() { return *_engine; }
    int LevelIndex() const { return _levelIndex; }
    int Figures() const { return _figures; }
    int Rockets() const { return _rockets; }
    int Lightnings() const { return _lightnings; }
    int Balls() const { return _balls; }

private:
    std::filesystem::path _folder;
    GameData _data;
    std::unique_ptr<platform::Engine> _engine;
    platform::FrameBuilder _builder;
    int _levelIndex = 0;
    int _figures = 0;
    int _swallowed = 0, _rockets = 0, _lightnings = 0, _balls = 0;
};
