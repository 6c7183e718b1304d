/*
 * Turns loading progress into a yes-or-no answer for a polling routine. The constructor records
 * each component with its life token and present state, and KeepWaiting refreshes those records
 * while the component lives.
 */
#include "framework/serialization/WaitForLoading.h"

#include "framework/serialization/SerializationCenter.h"
#include "framework/serialization/SerializationErrors.h"

namespace KeldoGames::Serialization {

WaitForLoading::WaitForLoading(std::vector<ISerializableComponent*> waitForThem) {
    for (ISerializableComponent* component : waitForThem) {
        // Only a platform object has a life token; with a null one, the component is polled
        // without a liveness check and must outlive the wait.
        auto* object = dynamic_cast<platform::Object*>(component);
        _waitForThem.push_back({component, object ? object->GetLifeToken() : nullptr, component->IsLoaded()});
    }
    if (SerializationCenter* center = SerializationCenter::Instance()) _serializationCenter = platform::Ref(center);
    if (_waitForThem.empty() && !_serializationCenter)
        throw MissingComponentError("Serialization Center Was Not Found");
}

bool WaitForLoading::KeepWaiting() {
    if (_waitForThem.empty()) {
        // A center destroyed while waited on never loads again: keep waiting.
        SerializationCenter* center = _serializationCenter.Get();
        return center == nullptr || !center->IsLoadedAll();
    }
    bool waiting = false;
    for (Waited& w : _waitForThem) {
        // The token is tested first because the component pointer dangles once its object is gone.
        // The loop has no early exit, so each record stays current.
        if (!w.life || w.life->object) w.loaded = w.component->IsLoaded();
        waiting = waiting || !w.loaded;
    }
    return waiting;
}

}  // namespace KeldoGames::Serialization
