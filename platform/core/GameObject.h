#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class Component;
class Scene;

// A node of the scene: a name, a layer, an active flag, one Transform and an
// ordered list of components. Created and owned by a Scene.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // Game objects come from their own slab, in creation order, so the parts
    // of a prefab instance sit side by side in memory (see SlabAllocator).
    static void* operator new(std::size_t size);
    static void operator delete(void* p);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }

    int GetLayer() const { return _layer; }
    void SetLayer(int layer);
    // Sets the layer on this object and every descendant.
    void SetLayerRecursively(int layer);

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Adds a component. Its Awake/OnEnable run at once when the object is
    // active (or, inside a prefab or scene build, when the build ends).
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same, appended to `out`: a caller that runs every frame keeps its
    // list and its room, and a deep hierarchy makes no list per level.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return _components; }
    // The physics callbacks any of its components handles (PhysicsHandler bits).
    std::uint8_t HandledPhysicsEvents() const { return _handledEvents; }

    // Goes up whenever an object below this one is destroyed or moved out from
    // under it. A component that keeps raw pointers to objects below its own
    // (an animator's bones) tests their handles again only when this moved,
    // not whenever anything anywhere is destroyed.
    std::uint32_t DescendantLossMark() const { return _transform._descendantLosses; }

    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

private:
    friend class Scene;
    friend class Transform;
    friend class Engine;
    friend class Component;
    GameObject(Scene& scene, std::string name);

    Component& AttachComponent(std::unique_ptr<Component> component, std::uint8_t overriddenTicks,
                               std::uint8_t handledEvents);
    // Recomputes activeInHierarchy for this subtree after a change of parent or
    // of an ancestor's flag, calling the activation hooks where it changed.
    void OnHierarchyActivationMaybeChanged(bool wasActive);
    void ApplyActivation(bool nowActive);
    void MoveToScene(Scene& scene);
    void RemoveComponent(Component& component);

    // The flags first: they share a cache line with the start of the
    // transform, which is what a walk over many objects reads.
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _wakePending = false;  // created inside a build; woken when it ends
    std::uint8_t _handledEvents = 0;  // the union of its components'
    int _layer = 0;
    Scene* _scene;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _tag = "Untagged";
};

}  // namespace platform

#include "platform/core/Component.h"

namespace platform {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component), detail::OverriddenTicks<T>(), detail::HandledPhysicsEvents<T>());
    return ref;
}

namespace detail {
// Whether a component's class is a T (or derives from one), remembered per
// class: a dynamic_cast walks the class hierarchy comparing type names, and a
// crowd's build and its physics ask this of every part of every figure.
// Classes are told apart by their type_info's address; the same class seen
// under two addresses only costs a second entry. The latest answers sit in a
// small table by address, so the usual question (a figure's few kinds of
// part, asked over and over) is answered without a walk of the list.
template <class T>
bool IsKindOf(const Component& c) {
    struct Seen {
        const std::type_info* type;
        bool is;
    };
    static Seen recent[16] = {};
    static std::vector<Seen> seen;  // main thread only, like the scene
    const std::type_info* type = &typeid(c);
    Seen& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 3) & 15u];
    if (slot.type == type) return slot.is;
    for (const Seen& s : seen) {
        if (s.type == type) {
            slot = s;
            return s.is;
        }
    }
    const bool is = dynamic_cast<const T*>(&c) != nullptr;
    seen.push_back({type, is});
    slot = seen.back();
    return is;
}

// The component as a T, or null. A final component class is told by its type
// alone; any other by the remembered answer, cast only when it is one.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        if (&typeid(*c) == &typeid(T)) return static_cast<T*>(c);
    }
    if (!IsKindOf<T>(*c)) return nullptr;
    if constexpr (std::is_base_of_v<Component, T> && requires { static_cast<T*>(c); }) {
        return static_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (c->IsDestroyRequested()) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components) {
        if (c->IsDestroyRequested()) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < _transform.ChildCount(); ++i) {
        if (T* t = _transform.GetChild(i)->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(out);
    for (int i = 0; i < _transform.ChildCount(); ++i)
        _transform.GetChild(i)->GetGameObject().GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->GetParent()) {
        if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace platform
