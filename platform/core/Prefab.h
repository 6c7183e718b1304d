#pragma once
#include <functional>
#include <string>
#include <utility>

namespace platform {

class GameObject;

// A template for a fresh object hierarchy: a name and a builder that fills in
// the root (adds components, sets their fields, creates children). Copies are
// cheap; every Instantiate runs the builder again.
//
// A prefab may also know how to renew a used copy: put an object that a
// prefab of the same name built (Instantiate names the root after it), and
// that has lived since, back into the state `build` leaves a fresh one in,
// as if it had just been instantiated, except that it is left inactive:
// what the renewal added wakes when the caller activates it, as at the end
// of a build, and the caller's own set-up before that costs no physics. The
// objects live on; what a renewal replaces (a figure's game components) is
// destroyed, so handles to that test empty as after a destruction. Renewing
// is for what is costly to build: a crowd replaced at a level load.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    std::function<void(GameObject& root)> renew;  // may be empty: copies are not renewed

    Prefab() = default;
    Prefab(std::string prefabName, std::function<void(GameObject&)> builder)
        : name(std::move(prefabName)), build(std::move(builder)) {}
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace platform
