#pragma once
#include "platform/core/GameObject.h"

namespace KeldoGames::ComponentExtension {

// The object's component of type T, added first when it has none.
template <class T>
T& AddComponentIfNeeded(platform::GameObject& gameObject) {
    if (T* existing = gameObject.GetComponent<T>()) return *existing;
    return gameObject.AddComponent<T>();
}

}  // namespace KeldoGames::ComponentExtension
