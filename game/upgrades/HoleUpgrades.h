#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "framework/serialization/ISerializableComponent.h"
#include "framework/serialization/PrefsValueAttribute.h"
#include "framework/utilities/Singleton.h"
#include "game/upgrades/HoleUpgradeType.h"
#include "game/upgrades/HoleUpgradesData.h"
#include "platform/core/Event.h"

// How strong the hole and its power-ups are: for each upgrade a designed list
// of values (index = level) and the player's current level in it. Readers ask
// GetValue and follow UpgradeEvent; the upgrade panel calls Upgrade, which
// raises the event and then saves the ten levels with a flush.
//
// Stored record (under the settings' key), names exactly as players' data
// holds them: _speedLevel, _sizeLevel, _magnetDistanceLevel, _ballSizeLevel,
// _ballSpeedLevel, _ballCountLevel, _rocketRadiusesLevel,
// _rocketFrequenciesLevel, _lightningRadiusLevel, _lightningFrequenciesLevel.
// A stored level outside its list (a designer shortened it) is brought back to
// the list's last level (or to 0 when negative) at load, with a note on stderr.
//
// Place it with a SerializationEventsCaller so it loads at creation; give it
// its data before Awake (the prefab builder does).
class HoleUpgrades : public KeldoGames::Singleton<HoleUpgrades>,
                     public KeldoGames::Serialization::ISerializableComponent {
public:
    // (type, value of the new level); raised before the save.
    platform::Event<HoleUpgradeType, float> UpgradeEvent;

    // Lists and settings from the designer data (validated by its loader).
    // Levels beyond the new lists are brought back into them.
    void SetData(const HoleUpgradesData& data);

    // True while at least one upgrade is below its last level.
    bool HasUpgrade() const;
    // The sum of the ten levels: upgrades done so far.
    int DoneCount() const;
    // These raise std::invalid_argument "Unknown upgrade type" outside the ten.
    float GetValue(HoleUpgradeType type) const;
    int GetLevel(HoleUpgradeType type) const;
    bool IsMax(HoleUpgradeType type) const;
    // One level up (never past the last), UpgradeEvent, then Save(true). At the
    // last level the event and the save still happen, with the same value.
    void Upgrade(HoleUpgradeType type);
    // The gain of the next level: "+2" for BallCount, "+17%" for the others
    // (measured against the next value), halves to even; nullopt at the last level.
    std::optional<std::string> GetNextUpgradeImprovement(HoleUpgradeType type) const;

    const KeldoGames::Serialization::SerializationSettings& GetSerializationSettings() const override {
        return _serializationSettings;
    }

    // Loads, then builds a record into the room the saves in play reuse.
    void Load() override;

    void Awake() override;

private:
    // Reached through ISerializableComponent only.
    using ISerializableComponent::SerializationAwake;
    using ISerializableComponent::SerializationStart;
    using ISerializableComponent::ValidateSerializationSettings;
    KeldoGames::Serialization::StatesDictionary GetSerializableStates() const override;
    void FillSerializableStates(KeldoGames::Serialization::StatesDictionary& states) const override;
    void SetSerializableStates(const KeldoGames::Serialization::StatesDictionary& states) override;

    const std::vector<float>& GetInternalValues(HoleUpgradeType type) const;
    // The one place that maps a type to its level field.
    int& GetInternalIndex(HoleUpgradeType type);
    const int& GetInternalIndex(HoleUpgradeType type) const;
    static std::string GetNextUpgradeImprovementInternalByCount(int level, const std::vector<float>& values);
    static std::string GetNextUpgradeImprovementInternalByPercent(int level, const std::vector<float>& values);
    // Keeps a level inside its list; true when it had to move.
    static bool ClampLevel(int& level, const std::vector<float>& values);

    // The stored level fields, in the enumeration's order, with their state names.
    struct LevelField {
        const char* name;
        int HoleUpgrades::*level;
        KeldoGames::Serialization::PrefsValueAttribute attribute;
    };
    static const std::array<LevelField, HoleUpgradeTypeCount> LevelFields;

    HoleUpgradesData _data;
    int _speedLevel = 0;
    int _sizeLevel = 0;
    int _magnetDistanceLevel = 0;
    int _ballSizeLevel = 0;
    int _ballSpeedLevel = 0;
    int _ballCountLevel = 0;
    int _rocketRadiusesLevel = 0;
    int _rocketFrequenciesLevel = 0;
    int _lightningRadiusLevel = 0;
    int _lightningFrequenciesLevel = 0;
    KeldoGames::Serialization::SerializationSettings _serializationSettings{"HoleUpgrades", true};
};
