#pragma once
#include <functional>
#include <string>
#include <utility>

namespace platform {

class GameObject;

// A template for a fresh object hierarchy: a name and a builder that fills in
// the root (adds components, sets their fields, creates children). Copies are
// cheap; every Instantiate runs the builder again.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;

    Prefab() = default;
    Prefab(std::string prefabName, std::function<void(GameObject&)> builder)
        : name(std::move(prefabName)), build(std::move(builder)) {}
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace platform
