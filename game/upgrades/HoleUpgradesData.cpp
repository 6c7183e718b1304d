#include "game/upgrades/HoleUpgradesData.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

std::vector<float>& HoleUpgradesData::Values(HoleUpgradeType type) {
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
        if (values.empty()) return field + ": the list is empty; it needs one value per level, level 0 first";
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string at = field + "[" + std::to_string(i) + "]";
            if (!std::isfinite(values[i])) return at + ": not a finite number";
            if (i > 0 && values[i] < values[i - 1])
                return at + ": " + Number(values[i]) + " is below the level before it (" + Number(values[i - 1]) +
                       "); values must not fall";
            bool isRate = type == HoleUpgradeType::RocketFrequency || type == HoleUpgradeType::LightningFrequency;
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
    using nlohmann::json;
    const std::string name = file.string();
    HoleUpgradesDataResult result;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = name + ": cannot be read";
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    json document = json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        // Parse again with exceptions only to name the position of the fault.
        std::string why = "not a JSON object";
        try {
            json reparsed = json::parse(text.str());
            (void)reparsed;
        } catch (const json::parse_error& e) {
            why = e.what();
        }
        result.error = name + ": " + why;
        return result;
    }

    HoleUpgradesData data;
    for (HoleUpgradeType type : AllHoleUpgradeTypes) {
        const char* field = HoleUpgradesData::FieldName(type);
        auto it = document.find(field);
        if (it == document.end()) {
            result.error = name + ": " + field + ": missing (a list of numbers, one per level)";
            return result;
        }
        if (!it->is_array()) {
            result.error = name + ": " + field + ": not a list of numbers";
            return result;
        }
        std::vector<float> values;
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& entry = (*it)[i];
            if (!entry.is_number()) {
                result.error = name + ": " + field + "[" + std::to_string(i) + "]: not a number";
                return result;
            }
            values.push_back(entry.get<float>());
        }
        data.Values(type) = std::move(values);
    }
    if (auto settings = document.find("serialization"); settings != document.end()) {
        if (!settings->is_object()) {
            result.error = name + ": serialization: not an object";
            return result;
        }
        std::string key = "HoleUpgrades";
        bool loadOnAwake = true;
        if (auto k = settings->find("key"); k != settings->end()) {
            if (!k->is_string()) {
                result.error = name + ": serialization.key: not a text";
                return result;
            }
            key = k->get<std::string>();
        }
        if (auto l = settings->find("loadOnAwake"); l != settings->end()) {
            if (!l->is_boolean()) {
                result.error = name + ": serialization.loadOnAwake: not true or false";
                return result;
            }
            loadOnAwake = l->get<bool>();
        }
        data._serializationSettings = KeldoGames::Serialization::SerializationSettings(key, loadOnAwake);
    }
    if (auto error = data.Validate(name)) {
        result.error = *error;
        return result;
    }
    result.data = std::move(data);
    return result;
}
