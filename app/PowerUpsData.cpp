/*
 * Reads the power-ups file into a settings struct, checking every number against one table of
 * ranges. The loader first refuses unknown keys, then Read() fetches each field, finds its row by
 * group and field name, and fails through the reader when the value lies outside. A new field
 * needs a row in the table, its name in the group's key list, a struct member and a Read() call.
 */
#include "app/PowerUpsData.h"

#include <sstream>
#include <string>

#include "platform/core/DataFile.h"

using platform::DataReader;

namespace {

// The designer ranges, in one place (assets/README.md shows them too).
struct Range {
    const char* group;
    const char* field;
    double least, most;
    const char* why;
};
constexpr Range Ranges[] = {
    {"magnet", "period", 1, 120, "seconds of rest; the icon's fill divides by it, so never 0"},
    {"magnet", "duration", 1, 120, "seconds the pull lasts"},
    {"rockets", "speed", 1, 200, "units per second: dropped from 10 units up, a rocket lands in 10 s to 0.05 s"},
    {"balls", "radius", 0.1, 3, "units at ball size 1; the size upgrade scales it up to 5 times"},
    {"lightnings", "mainWidth", 0.01, 5, "line width of the bolt from the sky"},
    {"lightnings", "otherWidth", 0.01, 5, "line width of the bolts to the figures"},
};

// Stream formatting drops trailing zeros, so a limit shows as 120, not 120.000000.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

const Range& RangeOf(const std::string& group, const std::string& field) {
    for (const Range& r : Ranges)
        if (group == r.group && field == r.field) return r;
    // Reached only when the code asks for a pair the table lacks; no content of the data file can
    // cause it.
    throw std::logic_error("no range for " + group + "." + field);
}

// T picks the reader's call as well as the result type. Both limits are inclusive: a magnet period
// of 120 passes, while 0 fails with "must be from 1 to 120, not 0".
template <class T>
T Read(const DataReader& root, const char* group, const char* field) {
    const DataReader r = root.Child(group);
    const Range& range = RangeOf(group, field);
    const double v = std::is_integral_v<T> ? r.Int(field) : r.Float(field);
    // Negating the whole test also refuses NaN, for which both comparisons are false.
    if (!(v >= range.least && v <= range.most))
        r.Fail(field, "must be from " + Number(range.least) + " to " + Number(range.most) + ", not " + Number(v));
    return static_cast<T>(v);
}

}  // namespace

PowerUpsSettings LoadPowerUpsSettings(const std::filesystem::path& file) {
    const DataReader root = DataReader::Load(file);
    // This call covers the group names only, so each group's own fields are checked separately
    // below.
    root.OnlyKeys({"magnet", "rockets", "balls", "lightnings"});
    root.Child("magnet").OnlyKeys({"period", "duration"});
    root.Child("rockets").OnlyKeys({"speed"});
    root.Child("balls").OnlyKeys({"radius"});
    root.Child("lightnings").OnlyKeys({"mainWidth", "otherWidth"});
    PowerUpsSettings s;
    s.magnetPeriod = Read<int>(root, "magnet", "period");
    s.magnetDuration = Read<int>(root, "magnet", "duration");
    s.rocketSpeed = Read<float>(root, "rockets", "speed");
    s.ballRadius = Read<float>(root, "balls", "radius");
    s.mainLightningWidth = Read<float>(root, "lightnings", "mainWidth");
    s.otherLightningsWidth = Read<float>(root, "lightnings", "otherWidth");
    return s;
}
