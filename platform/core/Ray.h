#pragma once
#include <glm/glm.hpp>

namespace platform {

// A half-line: the result of a screen-point-to-ray projection and the input of
// physics ray casts. `direction` is of unit length when made by the engine.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
