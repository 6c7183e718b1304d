#include "platform/core/SmoothDamp.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/vector_float1.hpp>
#include <glm/geometric.hpp>

namespace platform {

namespace {

constexpr float MinSmoothTime = 0.0001f;

// Decay of the spring over one step, exp(-omega * dt) by its Taylor-style
// approximation (accurate and cheap for the small steps of a frame loop).
float Decay(float omega, float deltaTime) {
    const float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

// One spring step shared by every vector size. The change toward the target is
// capped by `maxSpeed * smoothTime` before the step.
template <typename V>
V Step(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(MinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = Decay(omega, deltaTime);

    const V originalTarget = target;
    V change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float changeLength = glm::length(change);
    if (changeLength > maxChange) change *= maxChange / changeLength;
    target = current - change;

    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;

    // Landing beyond the target (seen from where we started) means we arrived.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = V(0.0f);
    }
    return output;
}

}  // namespace

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    glm::vec1 velocity(currentVelocity);
    const glm::vec1 result =
        Step(glm::vec1(current), glm::vec1(target), velocity, smoothTime, maxSpeed, deltaTime);
    currentVelocity = velocity.x;
    return result.x;
}

glm::vec2 SmoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime) {
    return Step(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& currentVelocity,
                     float smoothTime, float maxSpeed, float deltaTime) {
    return Step(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    // Shortest signed difference, in (-180, 180].
    float delta = std::fmod(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta <= -180.0f) delta += 360.0f;
    return SmoothDamp(current, current + delta, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace platform
