#pragma once
#include <limits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Time.h"

namespace platform {

// Critically damped spring toward `target` (the closed form of a spring with
// damping ratio 1, approximated as engines do). `currentVelocity` is the
// spring's state: the caller keeps it between calls and the call updates it.
// `smoothTime` is roughly the time to reach the target (at least 0.0001).
// `maxSpeed` caps how far ahead of `current` the spring may aim, so the
// approach never moves faster than maxSpeed units per second.
// The result never passes the target: on arrival it lands on it and the
// velocity becomes zero. A `deltaTime` of 0 (or less) changes nothing.
// By default there is no speed limit and the step is the frame's duration.
inline constexpr float SmoothDampUnlimited = std::numeric_limits<float>::infinity();

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed = SmoothDampUnlimited, float deltaTime = Time::DeltaTime());
glm::vec2 SmoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& currentVelocity, float smoothTime,
                     float maxSpeed = SmoothDampUnlimited, float deltaTime = Time::DeltaTime());
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& currentVelocity, float smoothTime,
                     float maxSpeed = SmoothDampUnlimited, float deltaTime = Time::DeltaTime());

// SmoothDamp for angles in degrees: takes the short way round, so 350 -> 10
// turns 20 degrees, not 340. The result is not wrapped into [0, 360).
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed = SmoothDampUnlimited, float deltaTime = Time::DeltaTime());

}  // namespace platform
