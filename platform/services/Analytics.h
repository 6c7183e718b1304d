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
// appended to analytics.jsonl in the engine's data folder. With no data folder,
// or one another process holds, the lines go nowhere. The client keeps no line
// itself: tests and tools see each one through the line sink.
//
// The file stays small: a line that would take it past MaxFileBytes first
// moves it to analytics.1.jsonl (replacing the one before), so the folder holds
// the latest two parts at most. A last line cut short (a full disk, a kill
// mid-write) is ended with a newline before the next run appends, so no line
// is ever glued onto a torn one.
//
// Initialising is opening the file, at the first frame start after the client
// was added (or at its first call, whichever comes first). A file that cannot
// be opened is reported with one line on stderr and the client still counts as
// initialised, its lines going nowhere: analytics must never hold the game
// back.
class Analytics : public EngineSystem {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr const char* OlderFileName = "analytics.1.jsonl";
    static constexpr std::int64_t MaxFileBytes = 1 << 20;
    // Milliseconds since the Unix epoch.
    using Clock = std::function<std::int64_t()>;
    // Sees every line as it is sent, without its newline.
    using LineSink = std::function<void(std::string_view line)>;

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
    void SetLineSink(LineSink sink) { _sink = std::move(sink); }
    // Where the file rotates; MaxFileBytes unless a test makes it small.
    void SetMaxFileBytes(std::int64_t bytes) { _maxFileBytes = bytes; }

    // The publisher's operations.
    void MainMenuLoaded();
    void GameplayStarted();
    void LevelStarted(int levelIndex);
    void LevelCompleted();
    void LevelFailed();
    void TutorialStepStarted(int step);
    void TutorialStepCompleted();

    void OnFrameStart() override { Initialise(); }
    void OnShutdown() override { Close(); }

private:
    void Send(std::string_view name, std::vector<int> args);
    bool Open();
    bool Rotate();
    void Close();
    void Fail(const char* what, int error);

    std::filesystem::path _dataDir;
    std::filesystem::path _path;
    std::filesystem::path _noPath;
    std::FILE* _file = nullptr;
    bool _initialised = false;
    bool _writing = false;
    std::int64_t _size = 0;  // bytes in the file now
    std::int64_t _maxFileBytes = MaxFileBytes;
    Clock _clock;
    LineSink _sink;
};

}  // namespace platform
