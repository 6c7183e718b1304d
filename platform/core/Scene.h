#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace platform {

class Engine;

// A set of game objects. The engine keeps two: the loaded scene (by build
// index) and the persistent scene of objects that survive scene changes.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return _name; }
    int GetBuildIndex() const { return _buildIndex; }
    Engine& GetEngine() const { return _engine; }

    // Creates an empty, active object (under `parent` when given, keeping the
    // parent's space: local pose is identity).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

    template <class T>
    T* FindFirstObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    GameObject* Find(const std::string& name) const;  // first active object with the name

    std::vector<Transform*>& RootList() { return _roots; }
    const std::vector<Transform*>& RootList() const { return _roots; }
    std::size_t ObjectCount() const { return _objects.size(); }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }

private:
    friend class Engine;
    friend class GameObject;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void RemoveDestroyed();

    Engine& _engine;
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _objects;  // creation order
    std::vector<Transform*> _roots;                     // root order
};

template <class T>
T* Scene::FindFirstObjectOfType() const {
    for (const auto& o : _objects) {
        if (!o->IsActiveInHierarchy() || o->IsDestroyRequested()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : _objects) {
        if (!o->IsActiveInHierarchy() || o->IsDestroyRequested()) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace platform
