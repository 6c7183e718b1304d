#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/ForceMode.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

// Queries against the current engine's physics world. Masks select layers;
// colliders a ray starts inside are not hit. Triggers are seen as
// PhysicsSettings::queriesHitTriggers says, unless a query asks otherwise.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The closest hit along the ray within maxDistance.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The closest hit on the segment from start to end.
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                         std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider a sphere meets while it moves maxDistance along
    // direction, those it overlaps at the start included (distance 0), nearest
    // first; one hit per collider.
    static std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                 float maxDistance = Infinity,
                                                 std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into `hits` (emptied first), which keeps its room for the next call.
    static void SphereCastAll(std::vector<RaycastHit>& hits, const glm::vec3& origin, float radius,
                              const glm::vec3& direction, float maxDistance = Infinity,
                              std::uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                std::uint32_t layerMask = LayerMask::Everything,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Writes moved transforms to the physics world now (queries do this too).
    static void SyncTransforms();
};

}  // namespace platform
