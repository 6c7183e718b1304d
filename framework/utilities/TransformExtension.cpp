/*
 * Implements the hierarchy searches, distances and activation switch. The tag search gathers
 * transforms recursively, and the object version converts that result instead of walking the tree
 * itself. The distance overload for objects likewise forwards to the one for transforms.
 */
#include "framework/utilities/TransformExtension.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"

namespace KeldoGames::TransformExtension {

namespace {
// Appends to one shared list through the whole recursion, which gives the parent-first order
// without merging partial results.
void Collect(platform::Transform& transform, const std::string& tag, bool includeInactive,
             std::vector<platform::Transform*>& out) {
    platform::GameObject& object = transform.GetGameObject();
    // Returning before the child loop drops the entire branch: a tagged grandchild below an
    // inactive child is not reached.
    if (!includeInactive && !object.IsActiveInHierarchy()) return;
    if (object.CompareTag(tag)) out.push_back(&transform);
    for (int i = 0; i < transform.ChildCount(); ++i) Collect(*transform.GetChild(i), tag, includeInactive, out);
}
}  // namespace

std::vector<platform::Transform*> GetChildrenByTag(platform::Transform& transform, const std::string& tag,
                                                   bool includeInactive) {
    std::vector<platform::Transform*> found;
    Collect(transform, tag, includeInactive, found);
    return found;
}

std::vector<platform::GameObject*> GetChildrenByTag(platform::GameObject& gameObject, const std::string& tag,
                                                    bool includeInactive) {
    std::vector<platform::GameObject*> objects;
    // Keeps the order and length of the transform search, one object per match.
    for (platform::Transform* t : GetChildrenByTag(gameObject.GetTransform(), tag, includeInactive)) {
        objects.push_back(&t->GetGameObject());
    }
    return objects;
}

std::vector<platform::Transform*> GetChildren(const platform::Transform& transform) {
    // Sized up front because the loop writes by index; a transform without children gives an empty
    // vector.
    std::vector<platform::Transform*> children(static_cast<std::size_t>(transform.ChildCount()));
    for (int i = 0; i < transform.ChildCount(); ++i) children[static_cast<std::size_t>(i)] = transform.GetChild(i);
    return children;
}

float Distance(const platform::GameObject& a, const platform::GameObject& b) {
    return Distance(a.GetTransform(), b.GetTransform());
}

float Distance(const platform::Transform& a, const platform::Transform& b) {
    // Both positions are world space, so transforms under different parents compare correctly.
    return glm::distance(a.GetPosition(), b.GetPosition());
}

float Distance(const platform::Transform& a, const glm::vec3& point) {
    return glm::distance(a.GetPosition(), point);
}

void SetActive(platform::Transform& transform, bool isActive) { transform.GetGameObject().SetActive(isActive); }

}  // namespace KeldoGames::TransformExtension
