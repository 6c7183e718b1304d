/*
 * Keeps a game object's activation, layer, components and scene membership consistent across its
 * subtree. SetActive records the object's own flag, derives the effective state from the parent,
 * and lets ApplyActivation carry a change through the components and then down the children.
 * Waking, disabling and layer notices go through the engine reached from the owning scene, so that
 * pointer must be valid whenever these methods run.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SlabAllocator.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : Object(std::move(name)), _scene(&scene), _transform(*this) {}

GameObject::~GameObject() = default;

// A slab of their own, so that nothing else of their size comes between them.
void* GameObject::operator new(std::size_t) { return SlabOf<GameObject>().Allocate(); }  // final: always sizeof(GameObject)

void GameObject::operator delete(void* p) { SlabOf<GameObject>().Free(p); }

void GameObject::SetLayer(int layer) {
    if (_layer == layer) return;
    _layer = layer;
    _scene->GetEngine().NotifyLayerChanged(*this);
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (int i = 0; i < _transform.ChildCount(); ++i) _transform.GetChild(i)->GetGameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool was = _activeInHierarchy;
    _activeSelf = active;
    OnHierarchyActivationMaybeChanged(was);
}

// Under an inactive parent, SetActive(true) gives true && false = false, equal to wasActive, so no
// hook runs; the stored flag takes effect when the parent's own activation reaches this child.
void GameObject::OnHierarchyActivationMaybeChanged(bool wasActive) {
    Transform* parent = _transform.GetParent();
    bool now = _activeSelf && (!parent || parent->GetGameObject().IsActiveInHierarchy());
    if (now != wasActive) ApplyActivation(now);
}

void GameObject::ApplyActivation(bool nowActive) {
    _activeInHierarchy = nowActive;
    Engine& engine = _scene->GetEngine();
    // An object still waiting to wake, or being destroyed, gets no hooks here, but its state and
    // its children are still updated.
    if (!_wakePending && !IsDestroyRequested()) {
        // Index loops: hooks may add components or children.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (nowActive) {
                engine.WakeComponent(c);
            } else {
                engine.DisableComponent(c);
                c.StopAllRoutines();
            }
            // The nested call has already applied the newer state, so going on would overwrite it
            // in the children.
            if (_activeInHierarchy != nowActive) return;  // a hook flipped us back
        }
    }
    for (int i = 0; i < _transform.ChildCount(); ++i) {
        GameObject& child = _transform.GetChild(i)->GetGameObject();
        bool childNow = nowActive && child._activeSelf;
        if (child._activeInHierarchy != childNow) child.ApplyActivation(childNow);
    }
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component, std::uint8_t overriddenTicks,
                                       std::uint8_t handledEvents) {
    component->_gameObject = this;
    component->_handledEvents = handledEvents;
    _handledEvents |= handledEvents;
    component->_overriddenTicks = overriddenTicks;
    component->_wantedTicks = overriddenTicks;
    Component& ref = *component;
    _components.push_back(std::move(component));
    // Runs after the push, so a hook already finds the component in the list.
    if (!_wakePending && _activeInHierarchy) _scene->GetEngine().WakeComponent(ref);
    return ref;
}

void GameObject::MoveToScene(Scene& scene) {
    if (&scene == _scene) return;
    // Ownership passes through this local, which keeps the object alive between the two scenes.
    std::unique_ptr<GameObject> self = _scene->Release(*this);
    if (self) scene.Adopt(std::move(self));
    for (int i = 0; i < _transform.ChildCount(); ++i) _transform.GetChild(i)->GetGameObject().MoveToScene(scene);
}

void GameObject::RemoveComponent(Component& component) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](const auto& p) { return p.get() == &component; });
    if (it == _components.end()) return;
    _components.erase(it);
    // Rebuilt because components may share bits: with masks 3 and 2, removing the first must leave
    // 2.
    _handledEvents = 0;
    for (const auto& c : _components) _handledEvents |= c->_handledEvents;
}

}  // namespace platform
