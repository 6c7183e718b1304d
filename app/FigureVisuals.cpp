/*
 * Gives a figure its visible body by walking the rig's bone table once. Each bone is looked up
 * under the root or created, then gets a child object holding its mesh, so the mesh's turn and
 * scale never reach the bones below it. Call it once per figure, since each call adds another set
 * of visuals and another shadow.
 */
#include "app/FigureVisuals.h"

#include "app/prefabs/FigureRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"

#include <array>
#include <functional>
#include <glm/gtc/quaternion.hpp>

using namespace platform;

namespace {

// Depth first, starting with t itself; the first match wins, and nullptr means no such name.
Transform* FindDeep(Transform& t, const std::string& name) {
    if (t.GetGameObject().GetName() == name) return &t;
    for (int i = 0; i < t.ChildCount(); ++i)
        if (Transform* found = FindDeep(*t.GetChild(i), name)) return found;
    return nullptr;
}

}  // namespace

void FigureVisuals::Attach(Transform& root, const MaterialPtr& body, const MaterialPtr& skin) {
    Scene& scene = root.GetGameObject().GetScene();
    std::array<Transform*, FigureRig::BoneCount> bones{};
    for (int i = 0; i < FigureRig::BoneCount; ++i) {
        const FigureBone& b = FigureRig::Bones[static_cast<std::size_t>(i)];
        Transform* bone = FindDeep(root, b.name);
        if (!bone) {
            // Parents must stand before their children in the table, because this reads an entry
            // filled by an earlier pass. A negative parent means the root.
            Transform& parent = b.parent < 0 ? root : *bones[static_cast<std::size_t>(b.parent)];
            bone = &scene.CreateGameObject(b.name, &parent).GetTransform();
            bone->SetLocalPosition(b.localPosition);
        }
        bones[static_cast<std::size_t>(i)] = bone;

        const FigureCapsule& c = b.capsule;
        GameObject& visual = scene.CreateGameObject("Visual", bone);
        visual.GetTransform().SetLocalPosition(c.center);
        const bool head = std::string(b.name) == "Head";
        const bool hand = std::string(b.name).find("LowerArm") != std::string::npos;
        if (head) {
            // A big round head reads as a toy figure from the game's height.
            visual.GetTransform().SetLocalScale(glm::vec3(c.radius * 2.6f));
            visual.GetTransform().SetLocalPosition(c.center + glm::vec3(0, 0.02f, 0));
            visual.AddComponent<MeshRenderer>(BuiltinMesh::Sphere, skin);
            continue;
        }
        // The capsule mesh is 1 wide and 2 long along y; turn it onto the rig's axis.
        if (c.direction == 0) visual.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
        // Direction 2 is the z axis, reached by turning about x; 1 is already y and needs no turn.
        if (c.direction == 2) visual.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        const float r = c.radius * 1.15f;  // a little chubbier than the collider
        // Half the height, because the mesh is 2 long: a height of 0.4 gives a scale of 0.2 and a
        // length of 0.4.
        visual.GetTransform().SetLocalScale({r * 2.0f, c.height * 0.5f, r * 2.0f});
        visual.AddComponent<MeshRenderer>(BuiltinMesh::Capsule, hand ? skin : body);
    }
    BlobShadow& shadow = root.GetGameObject().AddComponent<BlobShadow>(0.42f);
    shadow.SetTarget(bones[FigureRig::Hips]);
    shadow.fadeHeight = 3.0f;
}
