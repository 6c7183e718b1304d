/*
 * Sends each message to the installed sink or, without one, to stderr with a level prefix.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {
bool g_enabled = true;

// Built on first use, so logging works even during another file's static initialisation.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void Log::SetEnabled(bool enabled) { g_enabled = enabled; }

bool Log::IsEnabled() { return g_enabled; }

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void Log::Write(LogLevel level, std::string_view message) {
    if (!g_enabled) return;
    if (const Sink& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    // The explicit length is needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

}  // namespace platform
