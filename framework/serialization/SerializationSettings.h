#pragma once
#include <string>

#include "framework/serialization/SerializationUtils.h"

namespace KeldoGames::Serialization {

// Where a serializable component's whole state is stored, and whether it is
// loaded when the component's object is created. Designer data per component.
class SerializationSettings {
public:
    SerializationSettings() = default;
    SerializationSettings(std::string key, bool loadOnAwake) : _key(std::move(key)), _loadOnAwake(loadOnAwake) {}

    // The preference-store key, used verbatim (no prefix or suffix).
    const std::string& Key() const { return _key; }
    bool LoadOnAwake() const { return _loadOnAwake; }

private:
    std::string _key = SerializationUtils::UndefinedPrefsKey;
    bool _loadOnAwake = true;
};

}  // namespace KeldoGames::Serialization
