#pragma once
#include <glm/vec3.hpp>
#include <vector>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // pointing toward the receiving collider
    float separation = 0.0f;
};

// What OnCollisionEnter receives: the other collider of a contact that began
// in the last physics step. Valid only during the call.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its attached body, or null
    GameObject* gameObject = nullptr;
    glm::vec3 relativeVelocity{0.0f};  // other's velocity minus the receiver's at first contact
    std::vector<ContactPoint> contacts;
};

}  // namespace platform
