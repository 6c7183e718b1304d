#pragma once
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace platform {
class Transform;
}

// Creates the level's scenery under the level container and removes it again.
class LevelLoader : public platform::Component {
public:
    void SetLevelContainer(platform::Transform* container);

    // A copy of `levelTemplate` under the container at local zero; nullptr for
    // an empty template.
    platform::Transform* LoadLevel(const platform::Prefab& levelTemplate);
    // Destroys the container's first child at the end of the frame.
    void UnloadCurrentLevel();

private:
    platform::Ref<platform::GameObject> _levelContainer;
};
