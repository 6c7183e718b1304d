/*
 * Answers ground questions by casting a ray from the main camera through a screen point, with zero
 * as the answer when there is no camera or no hit.
 */
#include "game/hole/Helper.h"

#include "platform/core/Camera.h"
#include "platform/core/Random.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {
std::uint32_t GroundMask() { return LayerMask::GetMask({"Ground"}); }

bool GroundUnder(const glm::vec2& screenPoint, RaycastHit& hit) {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    Ray ray = camera->ScreenPointToRay(glm::vec3(screenPoint, 0.0f));
    // The mask limits the ray to the ground layer, so figures standing in the way do not stop it.
    return Physics::Raycast(ray.origin, ray.direction, hit, Helper::RayLength, GroundMask());
}
}  // namespace

glm::vec3 Helper::GetVisibleRandomPositionOnGround() {
    Camera* camera = Camera::Main();
    if (!camera) return glm::vec3(0.0f);
    const float w = static_cast<float>(camera->GetPixelWidth());
    const float h = static_cast<float>(camera->GetPixelHeight());
    // The margins keep the point off the screen's edges: at 1000 by 2000 pixels, x falls between
    // 200 and 800 and y between 600 and 1400.
    glm::vec2 point{Random::Range(0.2f * w, 0.8f * w), Random::Range(0.3f * h, 0.7f * h)};
    RaycastHit hit;
    return GroundUnder(point, hit) ? hit.point : glm::vec3(0.0f);
}

float Helper::GetGroundY() {
    if (!_groundY) {
        RaycastHit hit;
        // The fallback 0 is stored like a measured height, so the first call needs the camera and
        // the ground in place.
        _groundY = GroundUnder({0.0f, 0.0f}, hit) ? hit.point.y : 0.0f;
    }
    return *_groundY;
}
