/*
 * Turns the levels a run has collected into a one-line summary, a JSON text or a file. Write()
 * saves exactly what Json() returns, and Json() takes its win total from Wins() and its frame
 * times from the quantiles. Nothing here changes the report, so it can be written more than once.
 */
#include "app/PlayReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

// Rounded values keep the file short: 41.237 becomes 4123.7, then 4124, then 41.24.
double Hundredths(double v) { return std::round(v * 100.0) / 100.0; }
double Thousandths(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

int PlayReport::Wins() const {
    return static_cast<int>(std::count_if(_levels.begin(), _levels.end(), [](const Level& l) { return l.won; }));
}

std::string PlayReport::Line(const Level& level) {
    // snprintf cuts a longer line to fit these 128 bytes, terminator included.
    char text[128];
    if (level.won)
        std::snprintf(text, sizeof text, "level %d won %d/%d in %.1f s (%d swallowed)", level.index + 1, level.points,
                      level.goal, level.seconds, level.swallowed);
    else
        std::snprintf(text, sizeof text, "level %d failed %d/%d", level.index + 1, level.points, level.goal);
    return text;
}

std::string PlayReport::Json(int frames, bool withTimings) const {
    // An explicit array, so a run without levels writes [] and not null; the ordered type keeps
    // keys in the order they are added.
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const Level& l : _levels) {
        levels.push_back({{"index", l.index},
                          {"number", l.index + 1},
                          {"name", l.name},
                          {"time", l.time},
                          {"attempt", l.attempt},
                          {"outcome", l.won ? "won" : "failed"},
                          {"points", l.points},
                          {"goal", l.goal},
                          {"seconds", Hundredths(l.seconds)},
                          {"swallowed", l.swallowed},
                          {"upgrades", l.upgrades},
                          {"magnets", l.magnets},
                          {"ball_waves", l.ballWaves},
                          {"rockets", l.rockets},
                          {"lightnings", l.lightnings},
                          {"below_ground", l.belowGround}});
    }
    nlohmann::ordered_json report;
    report["levels"] = std::move(levels);
    report["run"] = {{"levels", static_cast<int>(_levels.size())}, {"won", Wins()}, {"frames", frames}};
    if (withTimings) {
        report["timings"] = {{"frame_ms_median", Thousandths(FrameMsQuantile(0.5))},
                             {"frame_ms_p99", Thousandths(FrameMsQuantile(0.99))}};
    }
    return report.dump(2) + "\n";
}

bool PlayReport::Write(const std::filesystem::path& file, int frames, bool withTimings, std::string& error) const {
    // Opening empties an existing file at once, so a later failure does not bring the old report
    // back.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    out << Json(frames, withTimings);
    // Closing flushes the buffered text, so the check after it also catches a write that fails
    // late, such as on a full disk.
    out.close();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}
