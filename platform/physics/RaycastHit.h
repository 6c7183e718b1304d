#pragma once
#include <glm/vec3.hpp>

namespace platform {

class Collider;
class Rigidbody;
class Transform;

// One result of a ray cast or a sweep. For a sweep, colliders that already
// overlap the sphere at its start have distance 0 and point = the origin.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    Rigidbody* GetRigidbody() const;  // the collider's attached body, or null
    Transform* GetTransform() const;  // the collider's transform, or null
};

}  // namespace platform
