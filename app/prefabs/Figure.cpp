#include "app/prefabs/Figure.h"

#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

const MaterialPtr& BodyMaterial() {
    static MaterialPtr m = Material::Create("Figure Body", {0.93f, 0.93f, 0.95f});
    return m;
}

const MaterialPtr& SkinMaterial() {
    static MaterialPtr m = Material::Create("Figure Skin", {1.0f, 0.84f, 0.7f});
    return m;
}

bool IsSkin(const FigureBone& bone) { return std::string_view(bone.name) == "Head"; }

void Configure(CapsuleCollider& c, const FigureCapsule& part) {
    c.SetCenter(part.center);
    c.SetRadius(part.radius);
    c.SetHeight(part.height);
    c.SetDirection(part.direction);
}

}  // namespace

const ClipNames& Figure::ClipNamesOfTheFigure() {
    static const ClipNames names = [] {
        ClipNames n;
        for (const FigureBone& bone : FigureRig::Bones) n.bones.emplace_back(bone.name);
        n.events = {"OnStandUpOver"};  // HoleTarget's, the one component on the figure that takes events
        return n;
    }();
    return names;
}

std::shared_ptr<const AnimatorController> Figure::Controller() {
    static std::shared_ptr<const AnimatorController> controller = [] {
        auto dir = PhysicsLayers::DefaultAssetsDir() / "animations";
        return AnimatorController::Load(dir / "Figure.controller.json", dir, &ClipNamesOfTheFigure());
    }();
    return controller;
}

Prefab Figure::MakePrefab(std::function<void(GameObject&, const FigureParts&)> extend) {
    return Prefab("Figure", [extend](GameObject& root) {
        FigureParts parts = Build(root);
        if (extend) extend(root, parts);
    });
}

MeshRenderer& Figure::AttachVisual(GameObject& bone, const FigureBone& part) {
    // The built-in capsule is 1 wide and 2 tall along y: the renderer's mesh
    // offset sizes it to the part, so the bone needs no extra child (fewer
    // transforms to update each frame) and keeps scale 1 for its children.
    const FigureCapsule& c = part.capsule;
    if (IsSkin(part)) {
        // A big round head reads as a toy figure from the game's height.
        auto& head = bone.AddComponent<MeshRenderer>(BuiltinMesh::Sphere, SkinMaterial());
        head.SetMeshOffset(glm::scale(glm::translate(glm::mat4(1.0f), c.center + glm::vec3(0, 0.02f, 0)), glm::vec3(2.6f * c.radius)));
        return head;
    }
    glm::mat4 offset = glm::translate(glm::mat4(1.0f), c.center);
    if (c.direction == 0) offset = glm::rotate(offset, glm::radians(90.0f), glm::vec3(0, 0, 1));
    if (c.direction == 2) offset = glm::rotate(offset, glm::radians(90.0f), glm::vec3(1, 0, 0));
    offset = glm::scale(offset, glm::vec3(2.0f * c.radius, 0.5f * c.height, 2.0f * c.radius));
    auto& renderer = bone.AddComponent<MeshRenderer>(BuiltinMesh::Capsule, IsSkin(part) ? SkinMaterial() : BodyMaterial());
    renderer.SetMeshOffset(offset);
    return renderer;
}

FigureParts Figure::Build(GameObject& root) {
    FigureParts parts;
    const int layer = LayerMask::NameToLayer("Target");
    root.SetLayer(layer);
    parts.root = &root.GetTransform();

    // While it stands, the hole's triggers see this one capsule.
    parts.rootCollider = &root.AddComponent<CapsuleCollider>();
    Configure(*parts.rootCollider, FigureRig::RootCapsule);
    parts.rootCollider->SetTrigger(true);

    parts.animator = &root.AddComponent<Animator>();
    parts.animator->SetController(Controller());

    // Each figure's parts rest together and apart from every other figure's.
    static int lastRestGroup = 0;
    lastRestGroup = lastRestGroup == std::numeric_limits<int>::max() ? 1 : lastRestGroup + 1;
    const int restGroup = lastRestGroup;

    std::vector<MeshRenderer*> skin;
    for (int i = 0; i < FigureRig::BoneCount; ++i) {
        const FigureBone& part = FigureRig::Bones[i];
        Transform* parent = part.parent < 0 ? &root.GetTransform() : parts.bones[part.parent];
        GameObject& bone = root.GetScene().CreateGameObject(part.name, parent);
        bone.SetLayer(layer);
        bone.GetTransform().SetLocalPosition(part.localPosition);
        parts.bones[i] = &bone.GetTransform();

        auto& body = bone.AddComponent<Rigidbody>();
        body.SetMass(part.mass);
        body.SetKinematic(true);
        body.SetDrag(LinearDrag);
        body.SetAngularDrag(AngularDrag);
        body.SetSleepThresholds(LinearSleep, AngularSleep);
        body.SetRollingFriction(RollingFriction);
        body.SetFriction(Friction);
        body.SetRestGroup(restGroup);
        parts.bodies[i] = &body;

        auto& collider = bone.AddComponent<CapsuleCollider>();
        Configure(collider, part.capsule);
        collider.SetEnabled(false);  // the ragdoll is off until the figure falls
        parts.colliders[i] = &collider;
        // The figure's own trigger has no business with its own parts.
        Collider::IgnoreCollision(*parts.rootCollider, collider);

        if (part.parent >= 0) {
            auto& joint = bone.AddComponent<CharacterJoint>();
            joint.SetConnectedBody(parts.bodies[part.parent]);
            joint.axis = part.joint.axis;
            joint.swingAxis = part.joint.swingAxis;
            joint.lowTwistLimit = part.joint.lowTwist;
            joint.highTwistLimit = part.joint.highTwist;
            joint.swing1Limit = part.joint.swing1;
            joint.swing2Limit = part.joint.swing2;
            parts.joints.push_back(&joint);
        }
        MeshRenderer& look = AttachVisual(bone, part);
        (IsSkin(part) ? skin : parts.renderers).push_back(&look);
    }
    // Parts hanging from the same bone (the two thighs, the head and the upper
    // arms, ...) lie close enough to touch all the time; their joint limits
    // already keep them apart. Left to collide they cost a contact each step
    // and keep a resting figure creeping, so they do not meet.
    for (int i = 1; i < FigureRig::BoneCount; ++i) {
        for (int j = i + 1; j < FigureRig::BoneCount; ++j) {
            if (FigureRig::Bones[i].parent == FigureRig::Bones[j].parent) {
                Collider::IgnoreCollision(*parts.colliders[i], *parts.colliders[j]);
            }
        }
    }
    parts.renderers.insert(parts.renderers.end(), skin.begin(), skin.end());
    // A soft shadow under the hips, standing or tumbling.
    BlobShadow& shadow = root.AddComponent<BlobShadow>(0.42f);
    shadow.SetTarget(parts.bones[FigureRig::Hips]);
    shadow.fadeHeight = 3.0f;
    return parts;
}

FigureParts Figure::Find(GameObject& root) {
    FigureParts parts;
    parts.root = &root.GetTransform();
    parts.animator = root.GetComponent<Animator>();
    parts.rootCollider = root.GetComponent<CapsuleCollider>();
    std::vector<MeshRenderer*> skin;
    for (int i = 0; i < FigureRig::BoneCount; ++i) {
        const FigureBone& part = FigureRig::Bones[i];
        Transform* bone = FindBone(root.GetTransform(), part.name);
        parts.bones[i] = bone;
        if (!bone) continue;
        GameObject& go = bone->GetGameObject();
        parts.bodies[i] = go.GetComponent<Rigidbody>();
        parts.colliders[i] = go.GetComponent<CapsuleCollider>();
        if (auto* joint = go.GetComponent<CharacterJoint>()) parts.joints.push_back(joint);
        if (auto* r = go.GetComponent<MeshRenderer>()) (IsSkin(part) ? skin : parts.renderers).push_back(r);
    }
    parts.renderers.insert(parts.renderers.end(), skin.begin(), skin.end());
    return parts;
}

void Figure::SetBlockMaterial(const FigureParts& parts, std::shared_ptr<Material> material) {
    for (int i = 0; i < FigureRig::BoneCount; ++i) {
        if (IsSkin(FigureRig::Bones[i])) continue;
        if (!parts.bones[i]) continue;
        if (auto* r = parts.bones[i]->GetGameObject().GetComponent<MeshRenderer>()) r->SetSharedMaterial(material);
    }
}

void Figure::SetRagdollActive(const FigureParts& parts, bool active) {
    for (CapsuleCollider* c : parts.colliders) c->SetEnabled(active);
    for (Rigidbody* rb : parts.bodies) {
        rb->SetKinematic(!active);
        if (active) {
            rb->SetVelocity(glm::vec3(0.0f));
            rb->SetAngularVelocity(glm::vec3(0.0f));
        }
    }
    parts.animator->SetEnabled(!active);
}
