#pragma once
// The benchmark's scene: ragdolls in a grid, each dropped from a little above
// the ground tilted and pushed so that it falls, tumbles and comes to rest.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace bench {

inline constexpr float FixedStep = 0.02f;
inline constexpr int DropSteps = 150;  // 3 s: fall, tumble, rest
inline constexpr int RagdollCount = 136;
inline constexpr float GroundHalfSize = 60.0f;

// Bullet's defaults, which the tuned settings are compared against.
struct DropSettings {
    int ragdolls = RagdollCount;
    int solverIterations = 10;
    float linearDamping = 0.f, angularDamping = 0.f;
    float linearSleep = 0.8f, angularSleep = 1.f;
    float deactivationTime = 2.f;
    float friction = 0.5f;
};

struct DropPose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 velocity;
    glm::vec3 spin;
};

inline std::vector<DropPose> DropPoses(int count) {
    std::vector<DropPose> poses;
    uint32_t seed = 12345;
    auto next = [&seed] {  // a small fixed generator: the same scene every run
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    constexpr int columns = 17;
    constexpr float spacing = 1.6f;
    for (int i = 0; i < count; ++i) {
        float x = (float(i % columns) - (columns - 1) * 0.5f) * spacing;
        float z = float(i / columns) * spacing;
        float yaw = next() * 6.2831853f;
        float tilt = glm::radians(15.f + 30.f * next());
        glm::vec3 tiltAxis = glm::normalize(glm::vec3(next() - 0.5f, 0.f, next() - 0.5f) + glm::vec3(1e-3f, 0, 0));
        glm::quat rot = glm::angleAxis(tilt, tiltAxis) * glm::angleAxis(yaw, glm::vec3(0, 1, 0));
        glm::vec3 vel(2.f * (next() - 0.5f), 0.f, 2.f * (next() - 0.5f));
        glm::vec3 spin(3.f * (next() - 0.5f), 2.f * (next() - 0.5f), 3.f * (next() - 0.5f));
        poses.push_back({{x, 0.4f + 0.4f * next(), z}, rot, vel, spin});
    }
    return poses;
}

}  // namespace bench
