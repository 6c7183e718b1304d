#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace platform {

class Engine;

// The publisher's analytics client. Every call is one JSON line,
//   {"name":"level_started","args":[2],"time":1766531079123}
// (time in milliseconds since the Unix epoch, from an injectable clock),
// appended to analytics.jsonl in the engine's data folder; with no data folder
// the lines are only kept in memory. Every line of the run is also kept in
// Lines() for tests and tools.
//
// Initialising is opening the file, at the first frame start after the client
// was added (or at its first call, whichever comes first). A file that cannot
// be opened is reported with one line on stderr and the client still counts as
// initialised, keeping its lines in memory: analytics must never hold the game
// back.
class Analytics : public EngineSystem {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    // Milliseconds since the Unix epoch.
    using Clock = std::function<std::int64_t()>;

    explicit Analytics(std::filesystem::path dataDir);
    ~Analytics() override;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The engine's client, added on first use (which starts its initialising).
    static Analytics& Of(Engine& engine);
    static Analytics& Current();
    // True once the current engine's client has finished initialising; false
    // without an engine or a client.
    static bool IsInitialised();

    bool Initialised() const { return _initialised; }
    // Opens the file now unless that was done already.
    void Initialise();
    // The file the lines go to; empty when they stay in memory.
    const std::filesystem::path& FilePath() const { return _writing ? _path : _noPath; }
    void SetClock(Clock clock) { _clock = std::move(clock); }

    // The publisher's operations.
    void MainMenuLoaded();
    void GameplayStarted();
    void LevelStarted(int levelIndex);
    void LevelCompleted();
    void LevelFailed();
    void TutorialStepStarted(int step);
    void TutorialStepCompleted();

    const std::vector<std::string>& Lines() const { return _lines; }

    void OnFrameStart() override { Initialise(); }
    void OnShutdown() override { Close(); }

private:
    void Send(std::string_view name, std::vector<int> args);
    void Close();

    std::filesystem::path _dataDir;
    std::filesystem::path _path;
    std::filesystem::path _noPath;
    std::FILE* _file = nullptr;
    bool _initialised = false;
    bool _writing = false;
    Clock _clock;
    std::vector<std::string> _lines;
};

}  // namespace platform
