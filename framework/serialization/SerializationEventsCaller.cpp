/*
 * Maps the object's Awake and Start onto its serializable components, finding them by a run-time
 * cast and guarding each call separately.
 */
#include "framework/serialization/SerializationEventsCaller.h"

#include <cstdio>
#include <exception>

#include "framework/serialization/ISerializableComponent.h"
#include "platform/core/GameObject.h"

namespace KeldoGames::Serialization {

void SerializationEventsCaller::CallEvent(std::string_view eventName) {
    const bool awake = eventName == "Awake";
    // Other names leave here, so in the loop a false awake can only mean "Start".
    if (!awake && eventName != "Start") return;
    const auto& components = GetGameObject().GetAllComponents();
    // Index walk: a handler may add components to this object.
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* serializable = dynamic_cast<ISerializableComponent*>(components[i].get());
        if (serializable == nullptr) continue;
        // The codec's error types derive from std::exception through runtime_error or logic_error,
        // so the handler below receives them all; a thrown object of another type passes on to the
        // caller.
        try {
            if (awake) {
                serializable->SerializationAwake();
            } else {
                serializable->SerializationStart();
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "serialization: the stored state under \"%s\" of \"%s\" could not be loaded: %s\n",
                         serializable->GetSerializationSettings().Key().c_str(), GetGameObject().GetName().c_str(),
                         error.what());
            return;
        }
    }
}

}  // namespace KeldoGames::Serialization
