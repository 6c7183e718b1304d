#pragma once
#include <functional>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// The engine's developer log. One switch silences every message for the rest
// of the run (the game turns it off at start-up). Messages go to stderr, or to
// a sink a test or tool installs. Errors the player or a designer must see
// (bad data at start-up, a damaged prefs file) are not log messages: they are
// written to stderr directly and this switch does not hide them.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Replaces stderr as the destination; an empty sink restores stderr.
    static void SetSink(Sink sink);

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
};

}  // namespace platform
