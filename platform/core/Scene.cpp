/*
 * Owns game objects through unique pointers and takes them from creation to release. A new object
 * is stored first, then linked into the transform hierarchy, then given its active state from its
 * parent. Adopt and Release carry ownership from one scene to another, and RemoveDestroyed frees
 * the objects flagged as gone.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : _engine(engine), _name(std::move(name)), _buildIndex(buildIndex) {
    _objects.reserve(256);
}

Scene::~Scene() = default;

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    // The parent's scene wins over this one, so a child made under an object of another scene is
    // stored there, and parent and child share a scene.
    Scene& home = parent ? parent->GetGameObject().GetScene() : *this;
    std::unique_ptr<GameObject> object(new GameObject(home, std::move(name)));
    // The reference stays good after the move below, because the vector holds pointers and its
    // growth never moves the objects themselves.
    GameObject& ref = *object;
    home._objects.push_back(std::move(object));
    ref._transform.AttachTo(parent, -1);
    ref._activeInHierarchy = !parent || parent->GetGameObject().IsActiveInHierarchy();
    if (_engine.IsBuilding()) {
        ref._wakePending = true;
        _engine.QueueWake(ref);
    }
    return ref;
}

GameObject* Scene::Find(const std::string& name) const {
    for (const auto& o : _objects) {
        if (o->IsActiveInHierarchy() && o->GetName() == name) return o.get();
    }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    _objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == _objects.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    _objects.erase(it);
    return out;
}

void Scene::RemoveDestroyed() {
    // The objects were unhooked from hierarchy and engine already; only their
    // memory goes here. Their life tokens are cleared first, so no handle can
    // reach a half-destroyed object.
    auto gone = [](const std::unique_ptr<GameObject>& o) { return o->_gone; };
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(), gone), _objects.end());
}

}  // namespace platform
