/*
 * Pairs each upgrade type with a level field and a list of values, and answers from that pair.
 * Upgrade moves a level, tells subscribers and saves; saving and loading walk the same field
 * table, LevelFields. Code that writes a level also keeps it inside its list, so the getters index
 * without a check of their own. That rests on each list holding at least one value, which
 * HoleUpgradesData::Validate demands.
 */
#include "game/upgrades/HoleUpgrades.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "framework/serialization/SerializationUtils.h"
#include "framework/serialization/Serializer.h"

using KeldoGames::Serialization::SerializationUtils;
using KeldoGames::Serialization::StatesDictionary;

// Rows must stay in the enumeration's order: IndexOf uses the type's number as the row, and
// SetSerializableStates pairs row i with AllHoleUpgradeTypes[i]. The names are the keys of the
// stored record, so a renamed one would no longer find its level.
const std::array<HoleUpgrades::LevelField, HoleUpgradeTypeCount> HoleUpgrades::LevelFields = {{
    {"_speedLevel", &HoleUpgrades::_speedLevel, {}},
    {"_sizeLevel", &HoleUpgrades::_sizeLevel, {}},
    {"_magnetDistanceLevel", &HoleUpgrades::_magnetDistanceLevel, {}},
    {"_ballSizeLevel", &HoleUpgrades::_ballSizeLevel, {}},
    {"_ballSpeedLevel", &HoleUpgrades::_ballSpeedLevel, {}},
    {"_ballCountLevel", &HoleUpgrades::_ballCountLevel, {}},
    {"_rocketRadiusesLevel", &HoleUpgrades::_rocketRadiusesLevel, {}},
    {"_rocketFrequenciesLevel", &HoleUpgrades::_rocketFrequenciesLevel, {}},
    {"_lightningRadiusLevel", &HoleUpgrades::_lightningRadiusLevel, {}},
    {"_lightningFrequenciesLevel", &HoleUpgrades::_lightningFrequenciesLevel, {}},
}};

namespace {

std::size_t IndexOf(HoleUpgradeType type) {
    auto index = static_cast<std::int32_t>(type);
    // A cast can put any number into the enum, so the range is checked before it becomes an array
    // index.
    if (index < 0 || index >= HoleUpgradeTypeCount) throw std::invalid_argument("Unknown upgrade type");
    return static_cast<std::size_t>(index);
}

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), kept
// inside the int range so odd designer values cannot overflow the text.
int RoundHalfToEven(double value) {
    // NaN would pass through the comparisons and the clamp below, and converting it to int is
    // undefined.
    if (std::isnan(value)) return 0;
    double floor = std::floor(value);
    double diff = value - floor;
    // For -2.5 the floor is -3 and the difference 0.5; -3 is odd, so the result is -2.
    double rounded = diff > 0.5 ? floor + 1 : diff < 0.5 ? floor : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
    return static_cast<int>(std::clamp(rounded, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

void HoleUpgrades::Awake() { Singleton<HoleUpgrades>::Awake(); }

void HoleUpgrades::SetData(const HoleUpgradesData& data) {
    _data = data;
    _serializationSettings = data._serializationSettings;
    // A shorter new list pulls the level down without a message, unlike a load, which reports it.
    for (HoleUpgradeType type : AllHoleUpgradeTypes) ClampLevel(GetInternalIndex(type), GetInternalValues(type));
}

const std::vector<float>& HoleUpgrades::GetInternalValues(HoleUpgradeType type) const {
    IndexOf(type);
    return _data.Values(type);
}

int& HoleUpgrades::GetInternalIndex(HoleUpgradeType type) { return this->*LevelFields[IndexOf(type)].level; }

const int& HoleUpgrades::GetInternalIndex(HoleUpgradeType type) const {
    return this->*LevelFields[IndexOf(type)].level;
}

bool HoleUpgrades::ClampLevel(int& level, const std::vector<float>& values) {
    // The size becomes an int before 1 is taken off, since an unsigned 0 would wrap. The outer max
    // keeps the upper bound from falling below 0, so an empty list gives level 0. With 5 values,
    // level 7 becomes 4.
    int clamped = std::clamp(level, 0, std::max(0, static_cast<int>(values.size()) - 1));
    bool moved = clamped != level;
    level = clamped;
    return moved;
}

bool HoleUpgrades::HasUpgrade() const {
    return std::any_of(AllHoleUpgradeTypes.begin(), AllHoleUpgradeTypes.end(),
                       [this](HoleUpgradeType type) { return !IsMax(type); });
}

int HoleUpgrades::DoneCount() const {
    int sum = 0;
    for (HoleUpgradeType type : AllHoleUpgradeTypes) sum += GetLevel(type);
    return sum;
}

float HoleUpgrades::GetValue(HoleUpgradeType type) const {
    return GetInternalValues(type)[static_cast<std::size_t>(GetInternalIndex(type))];
}

int HoleUpgrades::GetLevel(HoleUpgradeType type) const { return GetInternalIndex(type); }

bool HoleUpgrades::IsMax(HoleUpgradeType type) const {
    // With 5 values the last level is 4, and 5 == 4 + 1.
    return static_cast<int>(GetInternalValues(type).size()) == GetInternalIndex(type) + 1;
}

void HoleUpgrades::Upgrade(HoleUpgradeType type) {
    int& level = GetInternalIndex(type);
    level = std::min(level + 1, static_cast<int>(GetInternalValues(type).size()) - 1);
    // The new level is already written, so a subscriber that asks the table during the event, as
    // the upgrade bar does, sees the state after the pick.
    if (UpgradeEvent.HasSubscribers()) UpgradeEvent.Raise(type, GetValue(type));
    Save(true);
}

std::optional<std::string> HoleUpgrades::GetNextUpgradeImprovement(HoleUpgradeType type) const {
    // This guard lets both helpers read the value at level + 1 without a bounds check.
    if (IsMax(type)) return std::nullopt;
    const int level = GetInternalIndex(type);
    const std::vector<float>& values = GetInternalValues(type);
    if (type == HoleUpgradeType::BallCount) return GetNextUpgradeImprovementInternalByCount(level, values);
    return GetNextUpgradeImprovementInternalByPercent(level, values);
}

std::string HoleUpgrades::GetNextUpgradeImprovementInternalByCount(int level, const std::vector<float>& values) {
    // With values 0, 2, 5 and level 1 the gain is 5 - 2, shown as "+3".
    const float gain = values[static_cast<std::size_t>(level) + 1] - values[static_cast<std::size_t>(level)];
    return "+" + std::to_string(RoundHalfToEven(static_cast<double>(gain)));
}

std::string HoleUpgrades::GetNextUpgradeImprovementInternalByPercent(int level, const std::vector<float>& values) {
    // Going from 5 to 6 gives (1 - 5/6) * 100, about 16.7, shown as "+17%". Dividing by the next
    // value also copes with a first level of 0: from 0 to 0.5 is "+100%".
    const float current = values[static_cast<std::size_t>(level)];
    const float next = values[static_cast<std::size_t>(level) + 1];
    // Two zero levels in a row (a locked power-up that stays locked) gain nothing.
    const float percent = next == 0.0f ? 0.0f : (1.0f - current / next) * 100.0f;
    return "+" + std::to_string(RoundHalfToEven(static_cast<double>(percent))) + "%";
}

void HoleUpgrades::Load() {
    ISerializableComponent::Load();
    KeldoGames::Serialization::Serializer::Record(*this);
}

StatesDictionary HoleUpgrades::GetSerializableStates() const {
    StatesDictionary states;
    FillSerializableStates(states);
    return states;
}

void HoleUpgrades::FillSerializableStates(StatesDictionary& states) const {
    // Levels are written as 32-bit integers, the type SetSerializableStates reads back.
    for (const LevelField& field : LevelFields)
        states.Add(field.name, SerializationUtils::FromObjectToString(static_cast<std::int32_t>(this->*field.level)));
}

void HoleUpgrades::SetSerializableStates(const StatesDictionary& states) {
    for (std::size_t i = 0; i < LevelFields.size(); ++i) {
        const LevelField& field = LevelFields[i];
        const auto* text = states.Find(field.name);
        // A name absent from the record leaves its level as it is, so a partial record still
        // loads. A name present without a text is read as NullValue instead.
        if (text == nullptr) continue;
        int& level = this->*field.level;
        const int stored = SerializationUtils::FromStringToObject<std::int32_t>(text->value_or(SerializationUtils::NullValue));
        level = stored;
        const auto& values = _data.Values(AllHoleUpgradeTypes[i]);
        // The level is clamped in place while the stored number stays in its own variable for the
        // message: 9 in a list of 5 is reported as 9 and used as 4.
        if (ClampLevel(level, values)) {
            std::fprintf(stderr, "upgrades: stored %s %d is outside its table of %zu levels; using level %d\n",
                         field.name, stored, values.size(), level);
        }
    }
}
