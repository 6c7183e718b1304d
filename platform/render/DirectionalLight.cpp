/*
 * Lists enabled lights in the order they were enabled; Main returns the front one.
 */
#include "platform/render/DirectionalLight.h"

#include <algorithm>

namespace platform {

namespace {
std::vector<DirectionalLight*>& Registry() {
    static std::vector<DirectionalLight*> r;
    return r;
}
}  // namespace

DirectionalLight::~DirectionalLight() { std::erase(Registry(), this); }

void DirectionalLight::OnEnable() {
    // Enabling twice keeps one entry and its place.
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

// The next light in the list, if any, becomes Main.
void DirectionalLight::OnDisable() { std::erase(Registry(), this); }

DirectionalLight* DirectionalLight::Main() { return Registry().empty() ? nullptr : Registry().front(); }

}  // namespace platform
