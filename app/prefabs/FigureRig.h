#pragma once
// The mannequin's proportions: eleven bones, each with a capsule body and
// (except the hips) a joint to its parent. Plain data, so that the prefab and
// the raw physics benchmark build exactly the same ragdoll.
//
// Units are metres at uniform scale 1 (a 1.84 m figure standing on y = 0,
// facing +z, its left side toward -x). Masses stay fixed under scale: the
// game's forces (the ragdoll's push down, blasts, the magnet) are tuned to them.

#include <array>
#include <glm/vec3.hpp>

struct FigureCapsule {
    glm::vec3 center;   // in the bone's local frame
    float radius;
    float height;       // end to end, caps included
    int direction;      // 0 = x, 1 = y, 2 = z (the capsule's long axis)
};

// A joint to the parent bone, anchored at this bone's origin. `axis` is the
// twist axis, `swingAxis` the first swing axis, both in the bone's frame.
// With both swing limits zero the joint is a hinge about `axis`.
struct FigureJoint {
    glm::vec3 axis;
    glm::vec3 swingAxis;
    float lowTwist, highTwist;   // degrees about axis
    float swing1, swing2;        // degrees about swingAxis and about axis x swingAxis
};

struct FigureBone {
    const char* name;
    int parent;                  // index in FigureRig::Bones, -1 for the hips
    glm::vec3 localPosition;     // bind pose, relative to the parent bone (the hips: to the root)
    FigureCapsule capsule;
    float mass;                  // kg
    FigureJoint joint;           // unused for the hips
};

namespace FigureRig {

inline constexpr int BoneCount = 11;
inline constexpr int Hips = 0;

// Depth first, parents before children, in the order the bones are created.
inline const std::array<FigureBone, BoneCount> Bones = {{
    {"Hips", -1, {0.f, 0.95f, 0.f}, {{0.f, 0.f, 0.f}, 0.13f, 0.36f, 0}, 10.f,
     {}},
    {"Spine", 0, {0.f, 0.12f, 0.f}, {{0.f, 0.22f, 0.f}, 0.15f, 0.50f, 1}, 10.f,
     {{0, 1, 0}, {1, 0, 0}, -20.f, 20.f, 30.f, 25.f}},
    {"Head", 1, {0.f, 0.50f, 0.f}, {{0.f, 0.13f, 0.f}, 0.12f, 0.27f, 1}, 5.f,
     {{0, 1, 0}, {1, 0, 0}, -40.f, 40.f, 35.f, 25.f}},
    {"LeftUpperArm", 1, {-0.25f, 0.40f, 0.f}, {{0.f, -0.14f, 0.f}, 0.06f, 0.32f, 1}, 3.f,
     {{0, -1, 0}, {1, 0, 0}, -40.f, 40.f, 70.f, 60.f}},
    {"LeftLowerArm", 3, {0.f, -0.29f, 0.f}, {{0.f, -0.15f, 0.f}, 0.05f, 0.34f, 1}, 2.f,
     {{1, 0, 0}, {0, 0, 1}, -130.f, 0.f, 0.f, 0.f}},
    {"RightUpperArm", 1, {0.25f, 0.40f, 0.f}, {{0.f, -0.14f, 0.f}, 0.06f, 0.32f, 1}, 3.f,
     {{0, -1, 0}, {1, 0, 0}, -40.f, 40.f, 70.f, 60.f}},
    {"RightLowerArm", 5, {0.f, -0.29f, 0.f}, {{0.f, -0.15f, 0.f}, 0.05f, 0.34f, 1}, 2.f,
     {{1, 0, 0}, {0, 0, 1}, -130.f, 0.f, 0.f, 0.f}},
    {"LeftUpperLeg", 0, {-0.10f, -0.04f, 0.f}, {{0.f, -0.21f, 0.f}, 0.08f, 0.48f, 1}, 6.f,
     {{0, -1, 0}, {1, 0, 0}, -30.f, 30.f, 60.f, 25.f}},
    {"LeftLowerLeg", 7, {0.f, -0.44f, 0.f}, {{0.f, -0.225f, 0.f}, 0.065f, 0.48f, 1}, 4.f,
     {{1, 0, 0}, {0, 0, 1}, 0.f, 130.f, 0.f, 0.f}},
    {"RightUpperLeg", 0, {0.10f, -0.04f, 0.f}, {{0.f, -0.21f, 0.f}, 0.08f, 0.48f, 1}, 6.f,
     {{0, -1, 0}, {1, 0, 0}, -30.f, 30.f, 60.f, 25.f}},
    {"RightLowerLeg", 9, {0.f, -0.44f, 0.f}, {{0.f, -0.225f, 0.f}, 0.065f, 0.48f, 1}, 4.f,
     {{1, 0, 0}, {0, 0, 1}, 0.f, 130.f, 0.f, 0.f}},
}};

// The least detail of a ragdoll (0 the stiffest, 2 the full one) at which
// each bone keeps its body and collider. Below it, the bone is carried by its
// parent in the pose it had. Each level keeps every bone's parent, and the
// stiffest keeps the hips and a second body, so that the hips (which the
// game's forces act on) keep their own mass while the rest's is carried.
inline constexpr std::array<int, BoneCount> LeastDetail = {
    0,     // Hips
    0,     // Spine
    2,     // Head
    1, 2,  // LeftUpperArm, LeftLowerArm
    1, 2,  // RightUpperArm, RightLowerArm
    1, 2,  // LeftUpperLeg, LeftLowerLeg
    1, 2,  // RightUpperLeg, RightLowerLeg
};

// The standing figure's own collider on the root, the one the hole's
// triggers see while the ragdoll colliders are off.
inline constexpr FigureCapsule RootCapsule = {{0.f, 0.92f, 0.f}, 0.28f, 1.84f, 1};

}  // namespace FigureRig
