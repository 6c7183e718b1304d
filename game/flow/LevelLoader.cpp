#include "game/flow/LevelLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void LevelLoader::SetLevelContainer(platform::Transform* container) {
    _levelContainer = container ? &container->GetGameObject() : nullptr;
}

platform::Transform* LevelLoader::LoadLevel(const platform::Prefab& levelTemplate) {
    if (!levelTemplate || !_levelContainer) return nullptr;
    platform::Transform& container = _levelContainer->GetTransform();
    platform::GameObject& level = platform::Instantiate(levelTemplate);
    level.GetTransform().SetParent(&container, false);
    level.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    return &level.GetTransform();
}

void LevelLoader::UnloadCurrentLevel() {
    if (!_levelContainer) return;
    platform::Transform& container = _levelContainer->GetTransform();
    // Two loads in one frame: the first scenery is already on its way out, so
    // the one to remove is the first child not yet asked to go. Without this a
    // second load would ask again for the same child and leave two sceneries.
    for (int i = 0; i < container.ChildCount(); ++i) {
        platform::GameObject& child = container.GetChild(i)->GetGameObject();
        if (child.IsDestroyRequested()) continue;
        platform::Destroy(child);
        return;
    }
}
