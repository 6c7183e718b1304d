/*
 * Turns each game event into one JSON line, hands it to the line sink and appends it to a file of
 * limited size. Every operation goes through Send, which opens the file if that has not been
 * tried, builds the line, and calls Rotate before a write that would pass the limit. A null _file
 * means recording is off: after a failure or shutdown, lines still reach the sink but not the
 * disk. _size follows the file's length, so checking the limit needs no disk query.
 */
#include "platform/services/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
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

Analytics& Analytics::Of(Engine& engine) {
    // A folder that another process holds is left to it.
    const EngineConfig& config = engine.Config();
    // An empty path makes Initialise stop before it touches the disk.
    return engine.GetOrAddSystem<Analytics>(config.dataReadOnly ? std::filesystem::path() : config.dataDir);
}

Analytics& Analytics::Current() { return Of(Engine::Current()); }

bool Analytics::IsInitialised() {
    if (!Engine::HasCurrent()) return false;
    const Analytics* client = Engine::Current().FindSystem<Analytics>();
    return client && client->Initialised();
}

void Analytics::Initialise() {
    if (_initialised) return;
    // Set before the attempt, so a failed open is not retried and reported again at every frame
    // start.
    _initialised = true;
    if (_dataDir.empty()) return;
    _path = _dataDir / FileName;
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    // Cleared so the message below cannot show a stale error; if it stays zero, the folder's error
    // is used instead.
    errno = 0;
    if (!Open()) {
        const int error = errno;
        std::fprintf(stderr, "gobble: analytics: cannot open %s (%s); events are not recorded\n", _path.c_str(),
                     error ? std::strerror(error) : ec ? ec.message().c_str() : "unknown error");
    }
}

// False means only that fopen failed, which the caller reports. A later failure is reported by
// Fail, which closes the file, and still returns true, so success alone does not prove that _file
// is usable.
bool Analytics::Open() {
    // Read and append: the last byte tells whether the file ends mid-line.
    _file = std::fopen(_path.c_str(), "a+b");
    if (!_file) return false;
    _writing = true;
    if (std::fseek(_file, 0, SEEK_END) != 0 || (_size = std::ftell(_file)) < 0) {
        Fail("read", errno);
        return true;
    }
    if (_size == 0) return true;
    if (std::fseek(_file, -1, SEEK_END) != 0) {
        Fail("read", errno);
        return true;
    }
    const int last = std::fgetc(_file);
    std::fseek(_file, 0, SEEK_END);  // from reading back to writing
    if (last != '\n') {
        // A torn last line stays one bad line, never glued to the next good one.
        if (std::fputc('\n', _file) == EOF || std::fflush(_file) != 0) {
            Fail("write", errno);
            return true;
        }
        ++_size;
    }
    return true;
}

// Closes before renaming, so that Open creates a fresh file under the old name and sets _size back
// to 0. When the rename fails the file stays closed, and recording ends instead of growing past
// the limit.
bool Analytics::Rotate() {
    Close();
    const std::filesystem::path older = _dataDir / OlderFileName;
    if (std::rename(_path.c_str(), older.c_str()) != 0) {
        std::fprintf(stderr, "gobble: analytics: cannot move %s to %s (%s); events are no longer recorded\n",
                     _path.c_str(), older.c_str(), std::strerror(errno));
        return false;
    }
    errno = 0;
    if (!Open()) {
        std::fprintf(stderr, "gobble: analytics: cannot open %s (%s); events are no longer recorded\n",
                     _path.c_str(), std::strerror(errno));
        return false;
    }
    // Open also returns true after Fail has closed the file.
    return _file != nullptr;
}

void Analytics::Fail(const char* what, int error) {
    std::fprintf(stderr, "gobble: analytics: cannot %s %s (%s); events are no longer recorded\n", what,
                 _path.c_str(), std::strerror(error));
    Close();
}

void Analytics::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
    _writing = false;
}

void Analytics::Send(std::string_view name, std::vector<int> args) {
    Initialise();
    nlohmann::ordered_json line;
    line["name"] = name;
    line["args"] = std::move(args);
    line["time"] = _clock();
    std::string text = line.dump();
    if (_sink) _sink(text);
    if (!_file) return;
    text.push_back('\n');
    const auto bytes = static_cast<std::int64_t>(text.size());
    // With the limit at 1048576, a _size of 1048500 and a 90-byte line make 1048590, so the file
    // rotates first. An empty file takes a line of any length, since rotating would not make it
    // fit.
    if (_size > 0 && _size + bytes > _maxFileBytes && !Rotate()) return;
    // One flushed line per call: a crash loses nothing already sent.
    if (std::fwrite(text.data(), 1, text.size(), _file) != text.size() || std::fflush(_file) != 0) {
        Fail("write", errno);
        return;
    }
    _size += bytes;
}

void Analytics::MainMenuLoaded() { Send("main_menu_loaded", {}); }
void Analytics::GameplayStarted() { Send("gameplay_started", {}); }
void Analytics::LevelStarted(int levelIndex) { Send("level_started", {levelIndex}); }
void Analytics::LevelCompleted() { Send("level_completed", {}); }
void Analytics::LevelFailed() { Send("level_failed", {}); }
void Analytics::TutorialStepStarted(int step) { Send("tutorial_step_started", {step}); }
void Analytics::TutorialStepCompleted() { Send("tutorial_step_completed", {}); }

}  // namespace platform
