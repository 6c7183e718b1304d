#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The ten upgrades of the hole and its power-ups. Stored levels are keyed by
// name, not by these numbers, but the numbers are fixed too.
enum class HoleUpgradeType : std::int32_t {
    Speed = 0,
    Size = 1,
    MagnetDistance = 2,
    BallSize = 3,           // group 0
    BallSpeed = 4,          // group 0
    BallCount = 5,          // group 0
    RocketRadius = 6,       // group 1
    RocketFrequency = 7,    // group 1
    LightningRadius = 8,    // group 2
    LightningFrequency = 9, // group 2
};

inline constexpr int HoleUpgradeTypeCount = 10;

inline constexpr std::array<HoleUpgradeType, HoleUpgradeTypeCount> AllHoleUpgradeTypes = {
    HoleUpgradeType::Speed,           HoleUpgradeType::Size,           HoleUpgradeType::MagnetDistance,
    HoleUpgradeType::BallSize,        HoleUpgradeType::BallSpeed,      HoleUpgradeType::BallCount,
    HoleUpgradeType::RocketRadius,    HoleUpgradeType::RocketFrequency, HoleUpgradeType::LightningRadius,
    HoleUpgradeType::LightningFrequency,
};

// Members of one group are alternatives the upgrade panel never offers side by
// side; members without a group have none.
struct EnumValuesGroupAttribute {
    int Key;
};

constexpr std::optional<EnumValuesGroupAttribute> GetEnumValuesGroup(HoleUpgradeType type) {
    switch (type) {
        case HoleUpgradeType::BallSize:
        case HoleUpgradeType::BallSpeed:
        case HoleUpgradeType::BallCount: return EnumValuesGroupAttribute{0};
        case HoleUpgradeType::RocketRadius:
        case HoleUpgradeType::RocketFrequency: return EnumValuesGroupAttribute{1};
        case HoleUpgradeType::LightningRadius:
        case HoleUpgradeType::LightningFrequency: return EnumValuesGroupAttribute{2};
        default: return std::nullopt;
    }
}

// The member's name as written above ("Speed", "BallCount"); "" outside the range.
constexpr std::string_view HoleUpgradeTypeName(HoleUpgradeType type) {
    constexpr std::array<std::string_view, HoleUpgradeTypeCount> names = {
        "Speed",     "Size",         "MagnetDistance",  "BallSize",        "BallSpeed",
        "BallCount", "RocketRadius", "RocketFrequency", "LightningRadius", "LightningFrequency",
    };
    auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < HoleUpgradeTypeCount ? names[static_cast<std::size_t>(index)] : "";
}
