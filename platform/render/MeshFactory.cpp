#include "platform/render/MeshFactory.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform {
namespace {

constexpr int DefaultSegments = 16;  // around the y axis: low-poly, still round at phone sizes (a multiple of 4 keeps the bounds exact)

struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;  // (radial, y)
    float v;
};

// Revolves a profile (top to bottom) around the y axis.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, bool inward = false, int segments = DefaultSegments) {
    const auto base = static_cast<std::uint32_t>(m.Vertices().size());
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        const ProfilePoint& p = profile[static_cast<size_t>(r)];
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
            const float c = std::cos(a), sn = std::sin(a);
            glm::vec3 n(p.normal.x * c, p.normal.y, p.normal.x * sn);
            if (inward) n = -n;
            m.AddVertex({p.radius * c, p.y, p.radius * sn}, glm::length(n) > 0 ? glm::normalize(n) : n,
                        {static_cast<float>(s) / segments, p.v});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            const std::uint32_t b = a + 1, c = a + stride, d = c + 1;
            // Ring r is above ring r + 1 and the angle runs from +x towards +z.
            if (profile[static_cast<size_t>(r)].radius == 0.0f && profile[static_cast<size_t>(r + 1)].radius == 0.0f) continue;
            if (!inward) {
                m.AddTriangle(a, b, c);
                m.AddTriangle(b, d, c);
            } else {
                m.AddTriangle(a, c, b);
                m.AddTriangle(b, c, d);
            }
        }
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void Disc(Mesh& m, float radius, float y, float facing, int segments = DefaultSegments) {
    const std::uint32_t centre = m.AddVertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(m.Vertices().size());
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
        m.AddVertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, facing, 0},
                    {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        if (facing > 0) m.AddTriangle(centre, first + s + 1, first + s);
        else m.AddTriangle(centre, first + s, first + s + 1);
    }
}

void HemisphereProfile(std::vector<ProfilePoint>& out, float radius, float centreY, bool top, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // top: from the pole (phi = 90 deg) down to the equator; bottom: equator to pole.
        const float phi = top ? glm::half_pi<float>() * (1.0f - t) : -glm::half_pi<float>() * t;
        // The poles get an exact zero radius: cos(90 deg) in floats is a hair
        // below zero and would turn the pole's triangles inside out.
        const bool pole = (top && i == 0) || (!top && i == steps);
        const float c = pole ? 0.0f : std::max(0.0f, std::cos(phi)), s = std::sin(phi);
        out.push_back({radius * c, centreY + radius * s, {c, s}, 0.0f});
    }
}

MeshPtr MakeBox() {
    auto m = std::make_shared<Mesh>("Box");
    const std::array<glm::vec3, 6> normals = {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                              glm::vec3(0, -1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)};
    for (const glm::vec3& n : normals) {
        // Two tangents with cross(u, v) == n, so (0, u, u+v) winds outward.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) * n.y : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec3 c = n * 0.5f;
        const std::uint32_t i0 = m->AddVertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        const std::uint32_t i1 = m->AddVertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        const std::uint32_t i2 = m->AddVertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        const std::uint32_t i3 = m->AddVertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        m->AddTriangle(i0, i1, i2);
        m->AddTriangle(i0, i2, i3);
    }
    return m;
}

std::shared_ptr<Mesh> MakeSphereDetail(const char* name, int steps, int segments) {
    auto m = std::make_shared<Mesh>(name);
    std::vector<ProfilePoint> profile;
    HemisphereProfile(profile, 0.5f, 0.0f, true, steps);
    profile.pop_back();  // the equator is shared with the lower half
    HemisphereProfile(profile, 0.5f, 0.0f, false, steps);
    Lathe(*m, profile, false, segments);
    return m;
}

std::shared_ptr<Mesh> MakeCapsuleDetail(const char* name, int steps, int segments) {
    auto m = std::make_shared<Mesh>(name);
    std::vector<ProfilePoint> profile;
    HemisphereProfile(profile, 0.5f, 0.5f, true, steps);
    HemisphereProfile(profile, 0.5f, -0.5f, false, steps);
    Lathe(*m, profile, false, segments);
    return m;
}

// Far away the crowd is thousands of tiny capsules: a quarter of the
// triangles looks the same there.
MeshPtr MakeSphere() {
    auto full = MakeSphereDetail("Sphere", 6, DefaultSegments);
    full->SetLod(MakeSphereDetail("Sphere LOD", 3, 8));
    return full;
}

MeshPtr MakeCapsule() {
    auto full = MakeCapsuleDetail("Capsule", 4, DefaultSegments);
    full->SetLod(MakeCapsuleDetail("Capsule LOD", 2, 8));
    return full;
}

MeshPtr MakeCylinder() {
    auto m = std::make_shared<Mesh>("Cylinder");
    Lathe(*m, {{0.5f, 1.0f, {1, 0}, 1.0f}, {0.5f, -1.0f, {1, 0}, 0.0f}});
    Disc(*m, 0.5f, 1.0f, 1.0f);
    Disc(*m, 0.5f, -1.0f, -1.0f);
    return m;
}

MeshPtr MakeCone() {
    auto m = std::make_shared<Mesh>("Cone");
    // Slant normal of a cone with radius 0.5 and height 1.
    const glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
    // A tiny top ring instead of a single apex keeps per-segment normals smooth.
    Lathe(*m, {{0.0f, 1.0f, n, 1.0f}, {0.5f, 0.0f, n, 0.0f}});
    Disc(*m, 0.5f, 0.0f, -1.0f);
    return m;
}

MeshPtr MakePlane() {
    auto m = std::make_shared<Mesh>("Plane");
    constexpr int N = 10;
    for (int z = 0; z <= N; ++z)
        for (int x = 0; x <= N; ++x)
            m->AddVertex({static_cast<float>(x) - 5.0f, 0.0f, static_cast<float>(z) - 5.0f}, {0, 1, 0},
                         {static_cast<float>(x) / N, static_cast<float>(z) / N});
    for (std::uint32_t z = 0; z < N; ++z)
        for (std::uint32_t x = 0; x < N; ++x) {
            const std::uint32_t a = z * (N + 1) + x, b = a + 1, c = a + N + 1, d = c + 1;
            // cross((1,0,0), (0,0,1)) = (0,-1,0), so wind a, c, b for +y.
            m->AddTriangle(a, c, b);
            m->AddTriangle(b, c, d);
        }
    return m;
}

MeshPtr MakeQuad() {
    auto m = std::make_shared<Mesh>("Quad");
    const glm::vec3 n(0, 0, -1);
    m->AddVertex({-0.5f, -0.5f, 0}, n, {0, 0});
    m->AddVertex({0.5f, -0.5f, 0}, n, {1, 0});
    m->AddVertex({0.5f, 0.5f, 0}, n, {1, 1});
    m->AddVertex({-0.5f, 0.5f, 0}, n, {0, 1});
    // cross((1,0,0), (0,1,0)) = +z; wind the other way for -z.
    m->AddTriangle(0, 2, 1);
    m->AddTriangle(0, 3, 2);
    return m;
}

MeshPtr MakeGroundQuad() {
    auto m = std::make_shared<Mesh>("GroundQuad");
    const glm::vec3 n(0, 1, 0);
    m->AddVertex({-0.5f, 0, -0.5f}, n, {0, 0});
    m->AddVertex({0.5f, 0, -0.5f}, n, {1, 0});
    m->AddVertex({0.5f, 0, 0.5f}, n, {1, 1});
    m->AddVertex({-0.5f, 0, 0.5f}, n, {0, 1});
    m->AddTriangle(0, 2, 1);
    m->AddTriangle(0, 3, 2);
    return m;
}

MeshPtr MakePitWall() {
    auto m = std::make_shared<Mesh>("PitWall");
    // v runs 1 at the rim to 0 at the floor: the shader darkens with depth.
    Lathe(*m, {{1.0f, 0.0f, {1, 0}, 1.0f}, {1.0f, -0.35f, {1, 0}, 0.65f}, {1.0f, -1.0f, {1, 0}, 0.0f}}, true);
    Disc(*m, 1.0f, -1.0f, 1.0f);
    return m;
}

}  // namespace

MeshPtr MeshFactory::Get(BuiltinMesh kind) {
    // Made on first use; function-local statics are thread-safe and live for the run.
    static const std::array<MeshPtr, 9> meshes = {MakeBox(),   MakeSphere(),     MakeCapsule(),
                                                  MakeCylinder(), MakeCone(),    MakePlane(),
                                                  MakeQuad(),  MakeGroundQuad(), MakePitWall()};
    return meshes[static_cast<size_t>(kind)];
}

const char* MeshFactory::Name(BuiltinMesh kind) {
    static const std::array<const char*, 9> names = {"Box",  "Sphere", "Capsule",    "Cylinder", "Cone",
                                                     "Plane", "Quad",  "GroundQuad", "PitWall"};
    return names[static_cast<size_t>(kind)];
}

}  // namespace platform
