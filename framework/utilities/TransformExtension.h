#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

// Queries and switches on a scene object's transform.
namespace KeldoGames::TransformExtension {

// The transform itself and all its descendants whose object carries `tag`,
// depth first, parent before children, in child order. An inactive object
// (and so its whole subtree) is skipped unless includeInactive.
std::vector<platform::Transform*> GetChildrenByTag(platform::Transform& transform, const std::string& tag,
                                                   bool includeInactive = true);
std::vector<platform::GameObject*> GetChildrenByTag(platform::GameObject& gameObject, const std::string& tag,
                                                    bool includeInactive = true);

// The direct children in child order.
std::vector<platform::Transform*> GetChildren(const platform::Transform& transform);

// Distance between world positions.
float Distance(const platform::GameObject& a, const platform::GameObject& b);
float Distance(const platform::Transform& a, const platform::Transform& b);
float Distance(const platform::Transform& a, const glm::vec3& point);

// Activates or deactivates the transform's object.
void SetActive(platform::Transform& transform, bool isActive);

}  // namespace KeldoGames::TransformExtension
