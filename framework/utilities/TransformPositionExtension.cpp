/*
 * Each function copies the position, lets VectorExtensions change the copy and writes it back, in
 * local or world space.
 */
#include "framework/utilities/TransformPositionExtension.h"

#include "framework/utilities/VectorExtensions.h"
#include "platform/core/Transform.h"

namespace KeldoGames::TransformPositionExtension {

void SetLocalPosition(platform::Transform& t, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    glm::vec3 p = t.GetLocalPosition();
    // Set edits p and returns a reference to it, so the edited copy is what gets written.
    t.SetLocalPosition(VectorExtensions::Set(p, x, y, z));
}

void SetPosition(platform::Transform& t, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    glm::vec3 p = t.GetPosition();
    t.SetPosition(VectorExtensions::Set(p, x, y, z));
}

void AddLocalPosition(platform::Transform& t, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    glm::vec3 p = t.GetLocalPosition();
    t.SetLocalPosition(VectorExtensions::Add(p, x, y, z));
}

void AddPosition(platform::Transform& t, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    // Adding to the world position moves along the world axes, however the parent is turned.
    glm::vec3 p = t.GetPosition();
    t.SetPosition(VectorExtensions::Add(p, x, y, z));
}

}  // namespace KeldoGames::TransformPositionExtension
