/*
 * Each frame moves a focus point after the target, updates the pitch and yaw, and places the
 * camera behind that point along its view direction. The order matters, because automatic
 * alignment reads how far the focus point has just moved. Input takes priority over alignment and
 * restarts its delay.
 */
#include "kit/camera/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/MathUtil.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"

namespace KeldoGames::Kit {

using namespace platform;

namespace {
// Turns the short way round: from 350 towards 10 with a limit of 5 gives 355. Within the limit it
// returns the target itself, so a limit of 30 gives 10 and not 370.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = Mathf::DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return Mathf::MoveTowards(current, current + delta, maxDelta);
}
}  // namespace

void OrbitCamera::SetFocus(GameObject* target) {
    focus = target;
    // Moving both points together keeps a change of focus from counting as travel.
    if (target) focusPoint = previousFocusPoint = target->GetTransform().GetPosition();
}

void OrbitCamera::Awake() {
    if (GameObject* f = focus.Get()) focusPoint = previousFocusPoint = f->GetTransform().GetPosition();
    GetTransform().SetLocalRotation(Mathf::Euler(orbitAngles.x, orbitAngles.y, 0.0f));
}

void OrbitCamera::LateUpdate() {
    UpdateFocusPoint();
    glm::quat lookRotation;
    // Automatic rotation is not evaluated when there was input. If neither applies, the current
    // rotation is kept.
    if (const bool manual = ManualRotation(); manual || AutomaticRotation()) {
        ConstrainAngles();
        lookRotation = Mathf::Euler(orbitAngles.x, orbitAngles.y, 0.0f);
    } else {
        lookRotation = GetTransform().GetLocalRotation();
    }
    const glm::vec3 lookDirection = lookRotation * glm::vec3(0, 0, 1);
    GetTransform().SetPositionAndRotation(focusPoint - lookDirection * distance, lookRotation);
}

void OrbitCamera::UpdateFocusPoint() {
    previousFocusPoint = focusPoint;
    const GameObject* f = focus.Get();
    if (!f) return;
    const glm::vec3 target = f->GetTransform().GetPosition();
    if (focusRadius <= 0.0f) {
        focusPoint = target;
        return;
    }
    const float d = glm::distance(target, focusPoint);
    float t = 1.0f;
    // t is the share of the gap that remains. A centering of 0.5 halves the gap each second at any
    // frame rate.
    if (d > 0.01f && focusCentering > 0.0f) t = std::pow(1.0f - focusCentering, Time::DeltaTime());
    // Caps the gap at the radius: 4 units away with radius 1 gives t = 0.25, leaving 1 unit.
    if (d > focusRadius) t = std::min(t, focusRadius / d);
    focusPoint = target + (focusPoint - target) * t;
}

bool OrbitCamera::ManualRotation() {
    const glm::vec2 input(Input::GetAxis("Vertical"), Input::GetAxis("Horizontal"));
    constexpr float e = 0.001f;
    if (input.x < -e || input.x > e || input.y < -e || input.y > e) {
        orbitAngles += rotationSpeed * Time::UnscaledDeltaTime() * input;
        lastManualRotationTime = Time::UnscaledTime();
        return true;
    }
    return false;
}

bool OrbitCamera::AutomaticRotation() {
    if (Time::UnscaledTime() - lastManualRotationTime < alignDelay) return false;
    const glm::vec2 movement(focusPoint.x - previousFocusPoint.x, focusPoint.z - previousFocusPoint.z);
    const float movementSq = glm::dot(movement, movement);
    if (movementSq < 1e-6f) return false;
    const glm::vec2 unit = movement / std::sqrt(movementSq);
    float heading = std::acos(std::clamp(unit.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    // acos covers only 0 to 180 degrees, so travel towards -x, which yields 90, becomes 270.
    if (unit.x < 0.0f) heading = 360.0f - heading;
    const float delta = std::fabs(Mathf::DeltaAngle(orbitAngles.y, heading));
    // Slow travel turns the camera more gently: a squared movement of 0.0004 at speed 90 allows
    // 0.036 degrees.
    float step = rotationSpeed * std::min(Time::UnscaledDeltaTime(), movementSq);
    // Eases the turn near alignment and near directly opposite: with a range of 45, a delta of 9
    // or 171 scales the step by 0.2.
    if (delta < alignSmoothRange) {
        step *= delta / alignSmoothRange;
    } else if (180.0f - delta < alignSmoothRange) {
        step *= (180.0f - delta) / alignSmoothRange;
    }
    orbitAngles.y = MoveTowardsAngle(orbitAngles.y, heading, step);
    return true;
}

void OrbitCamera::ConstrainAngles() {
    // std::clamp needs low <= high; if the limits are crossed, the pitch stays at the minimum.
    orbitAngles.x = std::clamp(orbitAngles.x, minVerticalAngle, std::max(minVerticalAngle, maxVerticalAngle));
    if (orbitAngles.y < 0.0f) {
        orbitAngles.y += 360.0f;
    } else if (orbitAngles.y >= 360.0f) {
        orbitAngles.y -= 360.0f;
    }
}

}  // namespace KeldoGames::Kit
