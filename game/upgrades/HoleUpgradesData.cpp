/*
 * Reads the designer file into a table of per-level upgrade values and hands it out only once it
 * has been checked. The accessor and the field-name lookup both switch on the upgrade type, so the
 * loader and the validator can walk AllHoleUpgradeTypes without naming each list. Loading fills a
 * local table, validates it and then moves it into the result. A read error or a broken rule
 * leaves the result with a message and no data.
 */
#include "game/upgrades/HoleUpgradesData.h"

#include <cmath>
#include <sstream>

#include "platform/core/DataFile.h"

namespace {

// Stream formatting keeps messages short: 1.5 prints as "1.5", where std::to_string would print
// "1.500000".
std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

std::vector<float>& HoleUpgradesData::Values(HoleUpgradeType type) {
    // Borrows the const overload so the mapping from type to list is written once. Dropping const
    // is allowed because this overload runs on a non-const object.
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
    // Reached only by a value that has no case above, such as an integer cast to the enum.
    throw std::invalid_argument("Unknown upgrade type");
}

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

std::optional<std::string> HoleUpgradesData::Validate(const std::string& fileName) const {
    for (HoleUpgradeType type : AllHoleUpgradeTypes) {
        const std::vector<float>& values = Values(type);
        const std::string field = fileName + ": " + FieldName(type);
        // Tested first because the level checks, and the read of _ballCounts[0] after the loop,
        // need an element to look at.
        if (values.empty()) return field + ": the list is empty; it needs one value per level, level 0 first";
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string at = field + "[" + std::to_string(i) + "]";
            // Comes before the ordering test because every comparison with NaN is false, so a NaN
            // would slip through it.
            if (!std::isfinite(values[i])) return at + ": not a finite number";
            // Equal neighbours pass: 1, 2, 2 is accepted, while 1, 3, 2 is reported at index 2.
            if (i > 0 && values[i] < values[i - 1])
                return at + ": " + Number(values[i]) + " is below the level before it (" + Number(values[i - 1]) +
                       "); values must not fall";
            bool isRate = type == HoleUpgradeType::RocketFrequency || type == HoleUpgradeType::LightningFrequency;
            // Level 0 is exempt, so 0, 0.5 passes while 0, 0 is reported at index 1.
            if (isRate && i > 0 && values[i] <= 0)
                return at + ": " + Number(values[i]) + " is not a positive rate (events per second)";
        }
    }
    if (_ballCounts[0] != 0)
        return fileName + ": _ballCounts[0]: " + Number(_ballCounts[0]) +
               " must be 0, so no balls roll before the first upgrade";
    if (_serializationSettings.Key().empty()) return fileName + ": serialization.key: must not be empty";
    return std::nullopt;
}

HoleUpgradesDataResult LoadHoleUpgradesData(const std::filesystem::path& file) {
    HoleUpgradesDataResult result;
    HoleUpgradesData data;
    try {
        // The engine's reader, so that missing files, syntax errors and bad
        // fields read as every other designer file's do.
        const platform::DataReader document = platform::DataReader::Load(file);
        // Replaces the whole default list {0} of each type, so the number of levels comes from the
        // file.
        for (HoleUpgradeType type : AllHoleUpgradeTypes) data.Values(type) = document.FloatList(HoleUpgradesData::FieldName(type));
        // Without this section the table keeps the settings it was constructed with; with it, each
        // key still has its own default.
        if (document.Has("serialization")) {
            const platform::DataReader settings = document.Child("serialization");
            if (!settings.Json().is_object()) settings.Fail("", "must be an object, not a list");
            data._serializationSettings = KeldoGames::Serialization::SerializationSettings(
                settings.String("key", "HoleUpgrades"), settings.Bool("loadOnAwake", true));
        }
    } catch (const platform::DataError& e) {
        result.error = e.what();
        return result;
    }
    // Broken rules come back as text and not as an exception, so this check can stand outside the
    // try block.
    if (auto error = data.Validate(file.string())) {
        result.error = *error;
        return result;
    }
    // The only place data is set, so the result tests true only after both reading and validation
    // succeeded.
    result.data = std::move(data);
    return result;
}
