/*
 * Keeps one routine host alive across scenes by registering the first and destroying later ones.
 */
#include "game/powerups/RoutineProvider.h"

#include "platform/core/Engine.h"

void RoutineProvider::Awake() {
    if (HasLiveInstance() && Instance() != this) {
        platform::Destroy(GetGameObject());
        return;
    }
    Register(this);
    GetTransform().SetParent(nullptr);
    platform::DontDestroyOnLoad(GetGameObject());
}
