#pragma once
#include <vector>

#include "framework/serialization/ISerializableComponent.h"
#include "framework/utilities/Singleton.h"
#include "platform/core/Event.h"

namespace KeldoGames::Serialization {

// Loads or saves every serializable component of the loaded scenes at once
// (fresh scan each call, inactive objects included), and survives scene
// changes: the first center moves to the persistent scene, and a center that
// finds another active one at its creation destroys its own object.
// Its events are deferred to its first-enable moment like a component's.
// Meant for rare moments (start-up, level changes), not per frame.
class SerializationCenter : public Singleton<SerializationCenter> {
public:
    platform::Event<> LoadAllEvent;
    platform::Event<> SaveAllEvent;

    bool IsLoadedAll() const { return _isLoadedAll; }
    bool IsSavedAll() const { return _isSavedAll; }

    // Load() on each component, in scene order (whatever their LoadOnAwake).
    // A codec error stops the walk and reaches the caller; IsLoadedAll stays.
    void LoadAll();
    // Save(false) on each, then one flush of the store when `updateStorage`.
    void SaveAll(bool updateStorage = true);
    std::vector<ISerializableComponent*> GetAllSerializableComponents() const;

    void Awake() override;
    void Start() override;

private:
    bool _isStartCalled = false;
    bool _isLoadedAll = false;
    bool _isSavedAll = false;
};

}  // namespace KeldoGames::Serialization
