/*
 * Scans the active and persistent scenes for components that implement ISerializableComponent and
 * runs Load or Save on each. The center's flag and event come after the walk, so LoadAllEvent
 * follows any LoadEvent the walk raises. Bulk calls made before Start only set a flag, which Start
 * turns into the event.
 */
#include "framework/serialization/SerializationCenter.h"

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"

namespace KeldoGames::Serialization {

void SerializationCenter::Awake() {
    Singleton<SerializationCenter>::Awake();
    platform::Engine& engine = GetGameObject().GetScene().GetEngine();
    if (engine.FindObjectsOfType<SerializationCenter>().size() < 2) {
        engine.DontDestroyOnLoad(GetGameObject());
    } else {
        engine.Destroy(GetGameObject());
    }
}

void SerializationCenter::Start() {
    if (_isLoadedAll) LoadAllEvent.Raise();
    if (_isSavedAll) SaveAllEvent.Raise();
    _isStartCalled = true;
}

std::vector<ISerializableComponent*> SerializationCenter::GetAllSerializableComponents() const {
    std::vector<ISerializableComponent*> found;
    platform::Engine& engine = GetGameObject().GetScene().GetEngine();
    for (platform::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& object : scene->Objects()) {
            for (const auto& component : object->GetAllComponents()) {
                // ISerializableComponent does not derive from the platform's component class, so
                // this is a run-time cross-cast, null for components without it.
                if (auto* serializable = dynamic_cast<ISerializableComponent*>(component.get()))
                    found.push_back(serializable);
            }
        }
    }
    return found;
}

void SerializationCenter::LoadAll() {
    // The list is complete before the first Load(), so components added by a load handler are not
    // visited.
    for (ISerializableComponent* component : GetAllSerializableComponents()) component->Load();
    _isLoadedAll = true;
    if (_isStartCalled) LoadAllEvent.Raise();
}

void SerializationCenter::SaveAll(bool updateStorage) {
    for (ISerializableComponent* component : GetAllSerializableComponents()) component->Save(false);
    if (updateStorage) platform::PlayerPrefs::Save();
    _isSavedAll = true;
    if (_isStartCalled) SaveAllEvent.Raise();
}

}  // namespace KeldoGames::Serialization
