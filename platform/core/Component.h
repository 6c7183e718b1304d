#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Per-frame hooks a component takes part in. Only hooks a class overrides are
// ticked (detected when the component is added), so a component that only
// reacts to events costs nothing per frame.
enum TickHook : std::uint8_t {
    TickFixedUpdate = 1 << 0,
    TickUpdate = 1 << 1,
    TickLateUpdate = 1 << 2,
};

// Physics callbacks a component's class overrides (detected when it is added):
// a crowd's parts sit in a trigger step after step, and calling each part's
// every component for a stay nobody handles was most of delivering it.
enum PhysicsHandler : std::uint8_t {
    HandlesTriggerEnter = 1 << 0,
    HandlesTriggerStay = 1 << 1,
    HandlesTriggerExit = 1 << 2,
    HandlesCollisionEnter = 1 << 3,
};

// Behaviour attached to a game object.
//
// Call order, enforced by GameObject and Engine:
//  - Awake: once, when the object is first active in the hierarchy (at once when
//    created active; for a prefab or a scene, after the whole hierarchy is built,
//    so every Awake of a scene runs before any Start).
//  - OnEnable: right after Awake and each time the component becomes enabled on
//    an active object. OnDisable: the reverse.
//  - Start: once, before the component's first FixedUpdate or Update, while
//    enabled on an active object.
//  - FixedUpdate: each physics step; Update: each frame; LateUpdate: each frame
//    after routines and tweens.
//  - OnDestroy: when the destruction takes effect (end of frame or after the
//    delay), only for components that had their Awake.
//  - OnApplicationQuit: once at quit, for every awake component.
// Inactive objects and disabled components get no per-frame calls, and
// deactivating an object stops the routines of its components.
class Component : public Object {
public:
    ~Component() override;

    // Components come from slabs by size (see SlabAllocator): those of one
    // kind made one after another (a crowd's animators, a level's bodies) sit
    // side by side, so the systems that walk them stream through memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    template <class T>
    T* GetComponent() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Switch a per-frame hook off and on (only hooks the class overrides can
    // be switched on).
    void SetUpdateEnabled(bool on) { SetTickEnabled(TickUpdate, on); }
    void SetLateUpdateEnabled(bool on) { SetTickEnabled(TickLateUpdate, on); }
    void SetFixedUpdateEnabled(bool on) { SetTickEnabled(TickFixedUpdate, on); }

    // Starts a routine owned by this component: it runs at once up to its first
    // wait, and stops when the component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Physics callbacks, delivered after each physics step to the components of
    // the collider's object. They may destroy or deactivate objects; those
    // changes apply safely.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}

    // Which of the physics callbacks its class overrides (PhysicsHandler bits).
    std::uint8_t HandledPhysicsEvents() const { return _handledEvents; }

    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }

protected:
    Component() : Object("") {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    void SetTickEnabled(std::uint8_t hook, bool on);

    GameObject* _gameObject = nullptr;
    std::uint8_t _overriddenTicks = 0;  // hooks the class overrides
    std::uint8_t _wantedTicks = 0;      // of those, switched on
    std::uint8_t _registeredTicks = 0;  // currently in the engine's lists
    std::uint8_t _handledEvents = 0;    // physics callbacks the class overrides
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;  // OnEnable called and OnDisable not yet
    bool _pendingStart = false;
    // Whether it ever started a routine: most components never do, and
    // stopping theirs at a destroy need not look through every routine.
    bool _startedRoutines = false;
    std::uint16_t _startListings = 0;  // its entries in the engine's start lists
    int _tickSlot[3] = {-1, -1, -1};
};

namespace detail {
// Whether T overrides a hook: naming &T::Update finds the most derived
// declaration; its class is Component only when nobody overrode it.
template <class T>
constexpr std::uint8_t OverriddenTicks() {
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= TickFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= TickUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= TickLateUpdate;
    return mask;
}

template <class T>
constexpr std::uint8_t HandledPhysicsEvents() {
    using OnTrigger = void (Component::*)(Collider&);
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger>) mask |= HandlesTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger>) mask |= HandlesTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>) mask |= HandlesTriggerExit;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(Collision&)>)
        mask |= HandlesCollisionEnter;
    return mask;
}
}  // namespace detail

}  // namespace platform

#include "platform/core/GameObject.h"

namespace platform {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
}  // namespace platform
