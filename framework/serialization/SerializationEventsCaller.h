#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace KeldoGames::Serialization {

// Forwards its object's creation moment (Awake) and first-enable moment (Start)
// to every serializable component on the same object, enabled or not, in
// component order. Place it on the object of each serializable component that
// should load by itself; without it a component never loads automatically.
//
// A codec error ends the dispatch (later components on the object are not
// called for that moment) and is reported in one line on stderr: the player's
// stored data is bad, so this is not a developer log message.
class SerializationEventsCaller final : public platform::Component {
public:
    // "Awake" -> SerializationAwake, "Start" -> SerializationStart, else nothing.
    void CallEvent(std::string_view eventName);

    void Awake() override { CallEvent("Awake"); }
    void Start() override { CallEvent("Start"); }
};

}  // namespace KeldoGames::Serialization
