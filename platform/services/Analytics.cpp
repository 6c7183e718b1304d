/*
 * Records game events as JSON, one object per event, in a list in memory and, while a file is
 * open, as lines in that file. The event methods go through Send, which calls Initialise first, so
 * no separate start-up call is needed. If the file cannot be opened or written, recording carries
 * on in memory alone.
 */
#include "platform/services/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace platform {

namespace {

std::int64_t SystemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Analytics::Analytics(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)), _clock(SystemMilliseconds) {}

Analytics::~Analytics() { Close(); }

Analytics& Analytics::Of(Engine& engine) { return engine.GetOrAddSystem<Analytics>(engine.Config().dataDir); }

Analytics& Analytics::Current() { return Of(Engine::Current()); }

// Looks the system up without Of, so that asking does not add one.
bool Analytics::IsInitialised() {
    if (!Engine::HasCurrent()) return false;
    const Analytics* client = Engine::Current().FindSystem<Analytics>();
    return client && client->Initialised();
}

void Analytics::Initialise() {
    if (_initialised) return;
    // Set before the attempt, so a failed open is not retried, and a later Send does not reopen a
    // file that was closed.
    _initialised = true;
    if (_dataDir.empty()) return;
    _path = _dataDir / FileName;
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    // Cleared so that an old error is not reported for this open; if fopen sets none, the message
    // falls back to the directory error.
    errno = 0;
    // Append mode keeps the lines of earlier runs.
    _file = std::fopen(_path.c_str(), "ab");
    if (!_file) {
        const int error = errno;
        std::fprintf(stderr, "gobble: analytics: cannot open %s (%s); events are kept in memory only\n",
                     _path.c_str(), error ? std::strerror(error) : ec ? ec.message().c_str() : "unknown error");
        return;
    }
    _writing = true;
}

// Can be called repeatedly, as after a failed write and again from the destructor, because the
// handle is nulled.
void Analytics::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
    _writing = false;
}

void Analytics::Send(std::string_view name, std::vector<int> args) {
    Initialise();
    // The ordered type keeps insertion order, so a line reads name, args, time, as in
    // "level_started", [3] and the clock's value.
    nlohmann::ordered_json line;
    line["name"] = name;
    line["args"] = std::move(args);
    line["time"] = _clock();
    std::string text = line.dump();
    if (_file) {
        // One flushed line per call: a crash loses nothing already sent.
        text.push_back('\n');
        const bool ok = std::fwrite(text.data(), 1, text.size(), _file) == text.size() && std::fflush(_file) == 0;
        // The line break belongs to the file only; the copy kept in memory goes without it.
        text.pop_back();
        if (!ok) {
            std::fprintf(stderr, "gobble: analytics: cannot write %s; events are kept in memory only\n",
                         _path.c_str());
            Close();
        }
    }
    _lines.push_back(std::move(text));
}

void Analytics::MainMenuLoaded() { Send("main_menu_loaded", {}); }
void Analytics::GameplayStarted() { Send("gameplay_started", {}); }
void Analytics::LevelStarted(int levelIndex) { Send("level_started", {levelIndex}); }
void Analytics::LevelCompleted() { Send("level_completed", {}); }
void Analytics::LevelFailed() { Send("level_failed", {}); }
void Analytics::TutorialStepStarted(int step) { Send("tutorial_step_started", {step}); }
void Analytics::TutorialStepCompleted() { Send("tutorial_step_completed", {}); }

}  // namespace platform
