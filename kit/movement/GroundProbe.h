#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace KeldoGames::Kit {

// Whether there is ground just below a character whose origin stands 0.9
// above its feet: a line cast from 0.9 below the origin down `length` more.
inline bool ProbeGround(const platform::Transform& t, float length, std::uint32_t layerMask) {
    const glm::vec3 p = t.GetPosition();
    platform::RaycastHit hit;
    return platform::Physics::Linecast(p - glm::vec3(0, 0.9f, 0), p - glm::vec3(0, 0.9f + length, 0), hit, layerMask);
}

}  // namespace KeldoGames::Kit
