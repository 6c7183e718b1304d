/*
 * Reads the ten level lists and the save settings from a designer file and refuses the file at the
 * first broken rule. LoadHoleUpgradesData fills a local object, using FieldName for a list's key
 * and Values for the list itself, then has Validate check it against Ranges. The data is moved
 * into the result only after both steps succeed; a read or validation error sets the error text
 * instead. A new upgrade type needs a case in both switches and a row in Ranges.
 */
#include "game/upgrades/HoleUpgradesData.h"

#include <cmath>
#include <sstream>

#include "platform/core/DataFile.h"

namespace {

// Stream formatting keeps messages short: 0.1f prints as "0.1", where std::to_string would give
// "0.100000".
std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The designer ranges of the tables, in one place: least and most value of
// every level (level 0 may hold `leastAtZero` instead: the locked state of a
// rate), and why. assets/upgrades/README.md shows the same table.
struct Range {
    HoleUpgradeType type;
    float least, most;
    // Equals `least` for a list without a locked state; the two frequencies have 0 here and 0.01
    // as `least`.
    float leastAtZero;
    const char* why;
};
constexpr Range Ranges[] = {
    {HoleUpgradeType::Speed, 0.1f, 50.0f, 0.1f, "world units per second: a hole must move; beyond 50 it crosses the level in a blink"},
    {HoleUpgradeType::Size, 0.1f, 10.0f, 0.1f, "the hole's scale: above 10 it swallows the whole grid at once"},
    {HoleUpgradeType::MagnetDistance, 1.0f, 10.0f, 1.0f, "the trigger's scale while the magnet is on: 1 is no pull, and it never shrinks"},
    {HoleUpgradeType::BallSize, 0.1f, 5.0f, 0.1f, "the ball's scale: at 5 a ball is 6 units across"},
    {HoleUpgradeType::BallSpeed, 0.1f, 50.0f, 0.1f, "world units per second, as the hole's"},
    {HoleUpgradeType::BallCount, 0.0f, 50.0f, 0.0f, "balls per wave: each is a body in the physics world (10 000 crashed it)"},
    {HoleUpgradeType::RocketRadius, 0.1f, 20.0f, 0.1f, "world units a blast reaches"},
    {HoleUpgradeType::RocketFrequency, 0.01f, 10.0f, 0.0f, "rockets per second, waited on as 1 / rate: 0 (locked) only at level 0"},
    {HoleUpgradeType::LightningRadius, 0.1f, 20.0f, 0.1f, "world units a strike reaches"},
    {HoleUpgradeType::LightningFrequency, 0.01f, 10.0f, 0.0f, "strikes per second, as the rockets'"},
};
// Levels a table may have: the panel offers one step at a time, and the
// camera keeps a factor per size level.
constexpr std::size_t MaxLevels = 64;

const Range& RangeOf(HoleUpgradeType type) {
    // Looked up by type, so the order of the rows does not matter. A type without a row makes
    // Validate throw rather than return an error text.
    for (const Range& r : Ranges)
        if (r.type == type) return r;
    throw std::invalid_argument("Unknown upgrade type");
}

}  // namespace

std::vector<float>& HoleUpgradesData::Values(HoleUpgradeType type) {
    // Forwards to the const overload so that one switch maps types to lists. Casting const away is
    // allowed because this overload runs only on a non-const object.
    return const_cast<std::vector<float>&>(static_cast<const HoleUpgradesData*>(this)->Values(type));
}

const std::vector<float>& HoleUpgradesData::Values(HoleUpgradeType type) const {
    switch (type) {
        case HoleUpgradeType::Speed: return _speeds;
        case HoleUpgradeType::Size: return _sizes;
        case HoleUpgradeType::MagnetDistance: return _magnetDistances;
        case HoleUpgradeType::BallSize: return _ballSizes;
        case HoleUpgradeType::BallSpeed: return _ballSpeeds;
        case HoleUpgradeType::BallCount: return _ballCounts;
        case HoleUpgradeType::RocketRadius: return _rocketRadiuses;
        case HoleUpgradeType::RocketFrequency: return _rocketFrequencies;
        case HoleUpgradeType::LightningRadius: return _lightningRadiuses;
        case HoleUpgradeType::LightningFrequency: return _lightningFrequencies;
    }
    // With no default case above, a compiler can warn about an enumerator that was left out. A
    // number cast from outside the enumeration ends here.
    throw std::invalid_argument("Unknown upgrade type");
}

// These names serve as the keys looked up in the file, as the list of keys allowed there and as
// the field names in error messages, so they must match the designer files exactly.
const char* HoleUpgradesData::FieldName(HoleUpgradeType type) {
    switch (type) {
        case HoleUpgradeType::Speed: return "_speeds";
        case HoleUpgradeType::Size: return "_sizes";
        case HoleUpgradeType::MagnetDistance: return "_magnetDistances";
        case HoleUpgradeType::BallSize: return "_ballSizes";
        case HoleUpgradeType::BallSpeed: return "_ballSpeeds";
        case HoleUpgradeType::BallCount: return "_ballCounts";
        case HoleUpgradeType::RocketRadius: return "_rocketRadiuses";
        case HoleUpgradeType::RocketFrequency: return "_rocketFrequencies";
        case HoleUpgradeType::LightningRadius: return "_lightningRadiuses";
        case HoleUpgradeType::LightningFrequency: return "_lightningFrequencies";
    }
    throw std::invalid_argument("Unknown upgrade type");
}

// Returns the first problem found, or nullopt when there is none. Lists are checked in the
// enumeration's order, each from level 0 up, and the rules for single fields come last.
std::optional<std::string> HoleUpgradesData::Validate(const std::string& fileName) const {
    for (HoleUpgradeType type : AllHoleUpgradeTypes) {
        const std::vector<float>& values = Values(type);
        const std::string field = fileName + ": " + FieldName(type);
        // HoleUpgrades indexes a list at level 0 without asking its size, and the ball count check
        // below does the same, so an empty list must stop here.
        if (values.empty()) return field + ": the list is empty; it needs one value per level, level 0 first";
        if (values.size() > MaxLevels)
            return field + ": has " + std::to_string(values.size()) + " levels; at most " + std::to_string(MaxLevels);
        const Range& range = RangeOf(type);
        const bool isRate = type == HoleUpgradeType::RocketFrequency || type == HoleUpgradeType::LightningFrequency;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string at = field + "[" + std::to_string(i) + "]";
            // Comes before the comparison with the previous level, because NaN compares false and
            // would slip past it.
            if (!std::isfinite(values[i])) return at + ": not a finite number";
            // Equal neighbours pass: 1, 1, 2 is fine, while 2, 1 fails at index 1. A falling value
            // would make the gain text negative, since 2 to 1 works out as -100 percent.
            if (i > 0 && values[i] < values[i - 1])
                return at + ": " + Number(values[i]) + " is below the level before it (" + Number(values[i - 1]) +
                       "); values must not fall";
            // A rate of 0 is allowed at level 0 only: 0, 0.5 passes and 0, 0, 0.5 fails at index
            // 1. Tested before the range so the message speaks of the rate and not of the 0.01
            // minimum.
            if (isRate && i > 0 && values[i] <= 0)
                return at + ": " + Number(values[i]) + " is not a positive rate (events per second)";
            // Both ends are allowed. A RocketFrequency of 0 passes at level 0, but 0.005 at level
            // 1 is below 0.01 and fails.
            const float least = i == 0 ? range.leastAtZero : range.least;
            if (!(values[i] >= least && values[i] <= range.most))
                return at + ": must be from " + Number(least) + " to " + Number(range.most) + ", not " + Number(values[i]);
        }
    }
    // The range alone would accept a first ball count of up to 50, so level 0 needs this narrower
    // rule.
    if (_ballCounts[0] != 0)
        return fileName + ": _ballCounts[0]: " + Number(_ballCounts[0]) +
               " must be 0, so no balls roll before the first upgrade";
    if (_serializationSettings.Key().empty()) return fileName + ": serialization.key: must not be empty";
    return std::nullopt;
}

// Failures to read or validate come back as text in the result; an exception other than DataError
// still reaches the caller.
HoleUpgradesDataResult LoadHoleUpgradesData(const std::filesystem::path& file) {
    HoleUpgradesDataResult result;
    HoleUpgradesData data;
    try {
        // The engine's reader, so that missing files, syntax errors and bad
        // fields read as every other designer file's do.
        const platform::DataReader document = platform::DataReader::Load(file);
        // A misspelt table would otherwise be read as missing, or not at all.
        std::vector<std::string_view> known{"serialization"};
        // The views stay valid because FieldName returns string literals, which live as long as
        // the program.
        for (HoleUpgradeType type : AllHoleUpgradeTypes) known.emplace_back(HoleUpgradesData::FieldName(type));
        document.OnlyKeys(known);
        for (HoleUpgradeType type : AllHoleUpgradeTypes) data.Values(type) = document.FloatList(HoleUpgradesData::FieldName(type));
        // The section may be left out, and then the object keeps the settings it was built with.
        // When it is there, a missing key becomes "HoleUpgrades" and a missing loadOnAwake becomes
        // true.
        if (document.Has("serialization")) {
            const platform::DataReader settings = document.Child("serialization");
            settings.OnlyKeys({"key", "loadOnAwake"});
            data._serializationSettings = KeldoGames::Serialization::SerializationSettings(
                settings.String("key", "HoleUpgrades"), settings.Bool("loadOnAwake", true));
        }
    } catch (const platform::DataError& e) {
        result.error = e.what();
        return result;
    }
    // Reached only when the whole file has been read, so the rules never run on half-filled data.
    if (auto error = data.Validate(file.string())) {
        result.error = *error;
        return result;
    }
    result.data = std::move(data);
    return result;
}
