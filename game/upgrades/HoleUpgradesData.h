#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/serialization/SerializationSettings.h"
#include "game/upgrades/HoleUpgradeType.h"

// The designer data of the upgrade table (assets/upgrades/hole_upgrades.json):
// one list of values per upgrade, index = level, and the table's store settings.
struct HoleUpgradesData {
    std::vector<float> _speeds{0.0f};
    std::vector<float> _sizes{0.0f};
    std::vector<float> _magnetDistances{0.0f};
    std::vector<float> _ballSizes{0.0f};
    std::vector<float> _ballSpeeds{0.0f};
    std::vector<float> _ballCounts{0.0f};
    std::vector<float> _rocketRadiuses{0.0f};
    std::vector<float> _rocketFrequencies{0.0f};
    std::vector<float> _lightningRadiuses{0.0f};
    std::vector<float> _lightningFrequencies{0.0f};
    KeldoGames::Serialization::SerializationSettings _serializationSettings{"HoleUpgrades", true};

    std::vector<float>& Values(HoleUpgradeType type);
    const std::vector<float>& Values(HoleUpgradeType type) const;
    // The list's field name in the data file ("_speeds", ...).
    static const char* FieldName(HoleUpgradeType type);

    // What the game relies on: every list non-empty, values never falling,
    // _ballCounts[0] = 0 (no balls before the first upgrade), rates above 0 from
    // level 1 on (they are waited on as 1 / rate). The first fault as one line
    // "<file>: <field>: <problem>", or nullopt.
    std::optional<std::string> Validate(const std::string& fileName) const;
};

// The outcome of reading the data file: the data, or the one-line error that
// start-up prints before exiting with status 1.
struct HoleUpgradesDataResult {
    std::optional<HoleUpgradesData> data;
    std::string error;
    explicit operator bool() const { return data.has_value(); }
};

// Reads and validates the file. Keys read (all required unless noted):
//   _speeds, _sizes, _magnetDistances, _ballSizes, _ballSpeeds, _ballCounts,
//   _rocketRadiuses, _rocketFrequencies, _lightningRadiuses, _lightningFrequencies
//     lists of numbers, one per level
//   serialization.key          text, default "HoleUpgrades"
//   serialization.loadOnAwake  bool, default true
HoleUpgradesDataResult LoadHoleUpgradesData(const std::filesystem::path& file);
