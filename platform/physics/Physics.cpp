/*
 * Forwards static query calls to the PhysicsSystem of the current engine, which Get() fetches,
 * creating it if the engine has none yet. No state is kept here, so results depend on which engine
 * is current at the call. The queries bring moved transforms on the masked layers into the physics
 * world before they test, so callers need no SyncTransforms first.
 */
#include "platform/physics/Physics.h"

#include <glm/glm.hpp>

#include "platform/physics/PhysicsSystem.h"

namespace platform {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // `hit` is written only when this returns true; on a miss it keeps its old contents.
    return PhysicsSystem::Get().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsSystem::Get().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, std::uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    // The direction may stay unnormalized because the system's Raycast divides by its length. From
    // (0,0,0) to (3,0,4) the reach is 5, and hit.distance is in world units, not a fraction. Equal
    // endpoints return false.
    return PhysicsSystem::Get().Raycast(start, end - start, &hit, glm::length(end - start), layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, std::uint32_t layerMask,
                                               QueryTriggerInteraction triggers) {
    return PhysicsSystem::Get().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
}

void Physics::SphereCastAll(std::vector<RaycastHit>& hits, const glm::vec3& origin, float radius,
                            const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                            QueryTriggerInteraction triggers) {
    PhysicsSystem::Get().SphereCastAll(hits, origin, radius, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsSystem::Get().OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::SyncTransforms() { PhysicsSystem::Get().SyncTransforms(); }

}  // namespace platform
