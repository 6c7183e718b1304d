#include "app/RenderTestScene.h"

#include "platform/core/Camera.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/GroundOpening.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

using namespace platform;

namespace {

struct Palette {
    std::vector<MaterialPtr> bodies;
    MaterialPtr skin;
};

// Until the physics figure lands: the same eleven parts, made of capsules.
void StandInFigure(Scene& scene, Transform& root, const MaterialPtr& body, const MaterialPtr& skin) {
    struct Part {
        const char* name;
        BuiltinMesh mesh;
        glm::vec3 position;
        glm::vec3 scale;
        bool skinned;
    };
    static const Part parts[] = {
        {"Hips", BuiltinMesh::Sphere, {0, 0.95f, 0}, {0.36f, 0.24f, 0.24f}, false},
        {"Spine", BuiltinMesh::Capsule, {0, 1.24f, 0}, {0.36f, 0.2f, 0.24f}, false},
        {"Head", BuiltinMesh::Sphere, {0, 1.62f, 0}, {0.3f, 0.3f, 0.3f}, true},
        {"LeftUpperArm", BuiltinMesh::Capsule, {-0.25f, 1.22f, 0}, {0.11f, 0.14f, 0.11f}, false},
        {"LeftLowerArm", BuiltinMesh::Capsule, {-0.27f, 0.96f, 0}, {0.1f, 0.13f, 0.1f}, true},
        {"RightUpperArm", BuiltinMesh::Capsule, {0.25f, 1.22f, 0}, {0.11f, 0.14f, 0.11f}, false},
        {"RightLowerArm", BuiltinMesh::Capsule, {0.27f, 0.96f, 0}, {0.1f, 0.13f, 0.1f}, true},
        {"LeftUpperLeg", BuiltinMesh::Capsule, {-0.1f, 0.66f, 0}, {0.14f, 0.2f, 0.14f}, false},
        {"LeftLowerLeg", BuiltinMesh::Capsule, {-0.1f, 0.25f, 0}, {0.13f, 0.2f, 0.13f}, false},
        {"RightUpperLeg", BuiltinMesh::Capsule, {0.1f, 0.66f, 0}, {0.14f, 0.2f, 0.14f}, false},
        {"RightLowerLeg", BuiltinMesh::Capsule, {0.1f, 0.25f, 0}, {0.13f, 0.2f, 0.13f}, false},
    };
    for (const Part& p : parts) {
        GameObject& go = scene.CreateGameObject(p.name, &root);
        go.GetTransform().SetLocalPosition(p.position);
        go.GetTransform().SetLocalScale(p.scale);
        go.AddComponent<MeshRenderer>(p.mesh, p.skinned ? skin : body);
    }
    root.GetGameObject().AddComponent<BlobShadow>(0.45f);
}

void Prop(Scene& scene, BuiltinMesh mesh, glm::vec3 pos, glm::vec3 scale, const MaterialPtr& mat, float shadow) {
    GameObject& go = scene.CreateGameObject("Prop");
    go.GetTransform().SetPosition(pos);
    go.GetTransform().SetLocalScale(scale);
    go.AddComponent<MeshRenderer>(mesh, mat);
    if (shadow > 0) go.AddComponent<BlobShadow>(shadow / std::max(scale.x, 1e-3f));
}

void Tree(Scene& scene, glm::vec3 pos, const MaterialPtr& trunk, const MaterialPtr& leaves) {
    Prop(scene, BuiltinMesh::Cylinder, pos + glm::vec3(0, 0.6f, 0), {0.3f, 0.6f, 0.3f}, trunk, 0.0f);
    Prop(scene, BuiltinMesh::Sphere, pos + glm::vec3(0, 1.8f, 0), {1.5f, 1.5f, 1.5f}, leaves, 1.0f);
}

}  // namespace

void RenderTestScene::Build(Scene& scene, int figureCount) {
    GameObject& camGo = scene.CreateGameObject("Main Camera");
    camGo.SetTag("MainCamera");
    Camera& cam = camGo.AddComponent<Camera>();
    cam.fieldOfView = 55.0f;
    camGo.GetTransform().SetPosition({0.0f, 17.0f, -13.0f});
    camGo.GetTransform().LookAt({0.0f, 0.0f, 3.0f});

    // Ground large enough for the biggest crowd.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(figureCount)))));
    const float spacing = 1.1f;
    const float extent = std::max(40.0f, columns * spacing + 20.0f);
    GameObject& ground = scene.CreateGameObject("Ground");
    ground.GetTransform().SetLocalScale({extent, 1.0f, extent * 2.0f});
    ground.AddComponent<GroundRenderer>(Material::Create("Ground", {0.62f, 0.86f, 0.48f}));

    GameObject& hole = scene.CreateGameObject("Hole");
    hole.GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
    hole.GetTransform().SetLocalScale(glm::vec3(1.6f));
    hole.AddComponent<GroundOpening>(1.0f);

    Palette pal;
    pal.bodies = {Material::Create("Figure Red", {1.0f, 0.36f, 0.38f}), Material::Create("Figure Blue", {0.3f, 0.62f, 1.0f}),
                  Material::Create("Figure Yellow", {1.0f, 0.8f, 0.25f}), Material::Create("Figure Purple", {0.68f, 0.45f, 0.95f})};
    pal.skin = Material::Create("Skin", {1.0f, 0.86f, 0.72f});

    // Figures in blocks of one colour each, ahead of the hole.
    const int blockColumns = std::max(1, columns / 2);
    for (int i = 0; i < figureCount; ++i) {
        const int col = i % columns, row = i / columns;
        const int block = (col / blockColumns) + 2 * ((row / std::max(1, blockColumns)) % 2);
        GameObject& fig = scene.CreateGameObject("Figure");
        const float x = (static_cast<float>(col) - static_cast<float>(columns - 1) * 0.5f) * spacing;
        const float z = 1.0f + static_cast<float>(row) * spacing;
        fig.GetTransform().SetPosition({x, 0.0f, z});
        fig.GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f + static_cast<float>((i * 37) % 40) - 20.0f), glm::vec3(0, 1, 0)));
        StandInFigure(scene, fig.GetTransform(), pal.bodies[static_cast<size_t>(block) % pal.bodies.size()], pal.skin);
    }

    const MaterialPtr trunk = Material::Create("Trunk", {0.62f, 0.42f, 0.3f});
    const MaterialPtr leaves = Material::Create("Leaves", {0.3f, 0.72f, 0.38f});
    const MaterialPtr crate = Material::Create("Crate", {1.0f, 0.62f, 0.3f});
    for (float side : {-1.0f, 1.0f}) {
        Tree(scene, {side * 8.5f, 0, 2.0f}, trunk, leaves);
        Tree(scene, {side * 9.0f, 0, 9.0f}, trunk, leaves);
        Prop(scene, BuiltinMesh::Box, {side * 6.5f, 0.4f, -4.0f}, {0.8f, 0.8f, 0.8f}, crate, 0.6f);
    }

    GameObject& confetti = scene.CreateGameObject("Confetti");
    confetti.GetTransform().SetPosition({0.0f, 0.5f, -3.0f});
    ParticleSystem& ps = confetti.AddComponent<ParticleSystem>();
    ps.settings = ParticlePresets::Collect();
    ps.settings.emitRate = 25.0f;
    ps.Play();
}
