/*
 * Scalar, vector and rotation helpers without shared state. Most of the care goes into degenerate
 * input and rounding: zero lengths and equal ends return early, and cosines and sines are limited
 * before acos and asin, which would give NaN beyond 1.
 */
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace platform::Mathf {

float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero below.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

// The early return prevents overshoot. A negative maxDelta moves away from the target: from 0
// towards 10 with -2 gives -2.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Using floor wraps negatives upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp catches
// rounding at the ends.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// A triangle wave of period 2 * length: with length 3, t = 4 gives 3 - |4 - 3| = 2.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Takes the short way round: from 10 to 350 the wrapped difference 340 becomes -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    float len = glm::length(v);
    if (len > maxLength && len > 0.0f) return v / len * maxLength;
    return v;
}

glm::quat Euler(const glm::vec3& degrees) {
    glm::vec3 r = degrees * Deg2Rad;
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 EulerAngles(const glm::quat& q) {
    // Decompose R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    float sx = -m[2][1];
    sx = Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With pitch near 90 degrees either way, yaw and roll turn about the same axis, so roll is
        // fixed at 0 and yaw carries the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // A tiny negative angle would otherwise come out as almost 360 instead of 0.
        if (deg >= 359.9999f) deg = 0.0f;
        return deg;
    };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // A zero up vector also ends here, as its cross product vanishes too.
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: pick any right vector.
        r = glm::cross(glm::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns
    return glm::normalize(glm::quat_cast(m));
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    // Angles below roughly 0.16 degrees read as 0, which makes RotateTowards snap to its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The step is a fraction of the whole angle: 30 of 90 degrees slerps by 1/3, and the cap at 1
    // prevents overshoot.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    float d = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Rad2Deg;
}

}  // namespace platform::Mathf
