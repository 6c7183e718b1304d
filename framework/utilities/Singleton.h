#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace KeldoGames {

// Base of a component that exists once per scene and is reached through
// T::Instance() instead of hand-wired references. It never creates anything:
// the component is placed in the scene, and the accessor finds it.
//
// Lookup: a registered, live instance first; otherwise the first active T
// the scene search returns (stored, even when empty). A destroyed instance
// counts as empty, so the next lookup searches again.
template <class T>
class Singleton : public platform::Component {
public:
    // The scene's instance of T, or nullptr when the scene holds none.
    static T* Instance() {
        if (!_instance) _instance = platform::Engine::HasCurrent() ? platform::FindFirstObjectOfType<T>() : nullptr;
        return _instance.Get();
    }

    // Activates or deactivates the object that carries Instance().
    static void SetActive(bool active) {
        if (T* instance = Instance()) instance->GetGameObject().SetActive(active);
    }

protected:
    // Registers this component unless a live instance is already registered;
    // a second one stays as it is, it simply is not the instance.
    void Awake() override {
        if (!_instance) _instance = static_cast<T*>(this);
    }
    void OnApplicationQuit() override { _isQuitting = true; }
    // Subclasses extend destruction through OnDestroySpecific only.
    void OnDestroy() final { OnDestroySpecific(); }
    virtual void OnDestroySpecific() {}

    static bool IsQuitting() { return _isQuitting; }
    // For subclasses with their own duplicate handling.
    static bool HasLiveInstance() { return static_cast<bool>(_instance); }
    static void Register(T* instance) { _instance = instance; }

private:
    static inline platform::Ref<T> _instance;
    static inline bool _isQuitting = false;
};

}  // namespace KeldoGames
