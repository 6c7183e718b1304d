#include "app/prefabs/Figure.h"

#include <algorithm>
#include <array>
#include <limits>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

// Shared by all figures, so a change to this material would show on each one still using it.
// SetBlockMaterial recolours a figure by giving its renderers another material.
const MaterialPtr& BodyMaterial() {
    static MaterialPtr m = Material::Create("Figure Body", {0.93f, 0.93f, 0.95f});
    return m;
}

const MaterialPtr& SkinMaterial() {
    static MaterialPtr m = Material::Create("Figure Skin", {1.0f, 0.84f, 0.7f});
    return m;
}

// The bone's name alone decides this, so renaming "Head" in the rig would turn the head into an
// ordinary body part. The string_view makes it a comparison of text, not of pointers.
bool IsSkin(const FigureBone& bone) { return std::string_view(bone.name) == "Head"; }

void Configure(CapsuleCollider& c, const FigureCapsule& part) {
    // Only what differs: a change drops the collider's shape, which a
    // renewed figure that never fell (most of a crowd) keeps.
    if (c.GetCenter() != part.center) c.SetCenter(part.center);
    if (c.GetRadius() != part.radius) c.SetRadius(part.radius);
    if (c.GetHeight() != part.height) c.SetHeight(part.height);
    if (c.GetDirection() != part.direction) c.SetDirection(part.direction);
}

// What a part's pieces are as built; a renewed figure gets them again.
void ConfigureBody(Rigidbody& body, const FigureBone& part) {
    body.SetMass(part.mass);
    body.SetKinematic(true);
    body.SetUseGravity(true);
    body.SetDrag(Figure::LinearDrag);
    body.SetAngularDrag(Figure::AngularDrag);
    body.SetSleepThresholds(Figure::LinearSleep, Figure::AngularSleep);
    body.SetRollingFriction(Figure::RollingFriction);
    body.SetFriction(Figure::Friction);
}

void ConfigurePartCollider(CapsuleCollider& c, const FigureBone& part) {
    Configure(c, part.capsule);
    if (c.IsTrigger()) c.SetTrigger(false);
    c.SetEnabled(false);  // the ragdoll is off until the figure falls
}

void ConfigureRootCollider(CapsuleCollider& c) {
    Configure(c, FigureRig::RootCapsule);
    if (!c.IsTrigger()) c.SetTrigger(true);
    c.SetEnabled(true);
}

void ConfigureJoint(CharacterJoint& joint, const FigureBone& part, Rigidbody& parent) {
    joint.SetConnectedBody(&parent);
    joint.axis = part.joint.axis;
    joint.swingAxis = part.joint.swingAxis;
    joint.lowTwistLimit = part.joint.lowTwist;
    joint.highTwistLimit = part.joint.highTwist;
    joint.swing1Limit = part.joint.swing1;
    joint.swing2Limit = part.joint.swing2;
}

// A bone's pieces in one pass over its components, told by their exact
// class (the ones Build adds) before any search: a crowd is looked over
// figure by figure at every level load.
struct PartsOf {
    Rigidbody* body = nullptr;
    CapsuleCollider* collider = nullptr;
    CharacterJoint* joint = nullptr;
    MeshRenderer* look = nullptr;
};

PartsOf PartsOfBone(GameObject& bone) {
    PartsOf p;
    for (const auto& c : bone.GetAllComponents()) {
        if (c->IsDestroyRequested()) continue;
        const Component& component = *c;
        // By the type's identity: its == compares the names' text when the
        // objects differ, four times a part. A class this misses (a type
        // seen through another copy of its information) is found below.
        const std::type_info* type = &typeid(component);
        if (!p.body && type == &typeid(Rigidbody)) p.body = static_cast<Rigidbody*>(c.get());
        else if (!p.collider && type == &typeid(CapsuleCollider)) p.collider = static_cast<CapsuleCollider*>(c.get());
        else if (!p.joint && type == &typeid(CharacterJoint)) p.joint = static_cast<CharacterJoint*>(c.get());
        else if (!p.look && type == &typeid(MeshRenderer)) p.look = static_cast<MeshRenderer*>(c.get());
    }
    // Kinds of their own (a subclass) are found the usual way.
    if (!p.body) p.body = bone.GetComponent<Rigidbody>();
    if (!p.collider) p.collider = bone.GetComponent<CapsuleCollider>();
    if (!p.joint) p.joint = bone.GetComponent<CharacterJoint>();
    if (!p.look) p.look = bone.GetComponent<MeshRenderer>();
    return p;
}

constexpr float ShadowRadius = 0.42f;
constexpr float ShadowFade = 3.0f;

void ConfigureShadow(BlobShadow& shadow, Transform& hips) {
    shadow.SetTarget(&hips);
    shadow.fadeHeight = ShadowFade;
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
    // The extension is captured by value because the prefab may outlive the caller. It runs after
    // the figure is complete, and may be empty. Its parts argument is a local, so it must copy
    // what it wants to keep.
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
    ConfigureRootCollider(*parts.rootCollider);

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
        ConfigureBody(body, part);
        body.SetRestGroup(restGroup);
        parts.bodies[i] = &body;

        auto& collider = bone.AddComponent<CapsuleCollider>();
        ConfigurePartCollider(collider, part);
        parts.colliders[i] = &collider;
        // The figure's own trigger has no business with its own parts.
        Collider::IgnoreCollision(*parts.rootCollider, collider);

        if (part.parent >= 0) {
            auto& joint = bone.AddComponent<CharacterJoint>();
            ConfigureJoint(joint, part, *parts.bodies[part.parent]);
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
    // The downward push of a fall, switched off until one: built here and kept
    // by the renewal, so that a first fall in play makes nothing.
    parts.bones[FigureRig::Hips]->GetGameObject().AddComponent<ConstantForce>().SetEnabled(false);
    // A soft shadow under the hips, standing or tumbling.
    ConfigureShadow(root.AddComponent<BlobShadow>(ShadowRadius), *parts.bones[FigureRig::Hips]);
    return parts;
}

FigureParts Figure::Renew(GameObject& root) {
    // Inactive first: everything leaves the world, the registries and its
    // routines through its own disable path, from where it stands now.
    root.SetActive(false);
    FigureParts parts = Find(root);
    Engine& engine = Engine::Current();

    // Whatever was added since the build goes: the game's components come
    // back fresh from the template, its forces and effects do not come back.
    std::vector<GameObject*> strangers;
    std::vector<Component*> extra;
    BlobShadow* shadow = root.GetComponent<BlobShadow>();
    auto sweep = [&](GameObject& object, std::initializer_list<const Component*> own) {
        for (const auto& c : object.GetAllComponents())
            if (std::find(own.begin(), own.end(), c.get()) == own.end()) extra.push_back(c.get());
        Transform& t = object.GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            Transform* child = t.GetChild(i);
            if (std::find(parts.bones.begin(), parts.bones.end(), child) == parts.bones.end())
                strangers.push_back(&child->GetGameObject());
        }
    };
    sweep(root, {parts.rootCollider, parts.animator, shadow});
    std::array<MeshRenderer*, FigureRig::BoneCount> looks{};
    for (int i = 0; i < FigureRig::BoneCount; ++i) {
        GameObject& bone = parts.bones[i]->GetGameObject();
        const std::size_t j = static_cast<std::size_t>(i) - 1;  // every bone but the hips has a joint
        const Component* joint = i > 0 && j < parts.joints.size() ? parts.joints[j] : nullptr;
        for (MeshRenderer* r : parts.renderers)
            if (&r->GetGameObject() == &bone) looks[std::size_t(i)] = r;
        ConstantForce* push = i == FigureRig::Hips ? bone.GetComponent<ConstantForce>() : nullptr;
        if (push) {
            push->force = push->relativeForce = push->torque = push->relativeTorque = glm::vec3(0.0f);
            push->SetEnabled(false);
        }
        sweep(bone, {parts.bodies[i], parts.colliders[i], joint, looks[std::size_t(i)], push});
    }
    for (Component* c : extra) engine.DestroyImmediate(*c);
    if (!strangers.empty()) engine.DestroyImmediate(strangers);

    // As Instantiate leaves a fresh one: at the top level, at the origin.
    const int layer = LayerMask::NameToLayer("Target");
    Transform& rootTransform = root.GetTransform();
    rootTransform.SetParent(nullptr, false);
    rootTransform.SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    rootTransform.SetLocalScale(glm::vec3(1.0f));
    root.SetLayer(layer);
    ConfigureRootCollider(*parts.rootCollider);
    for (int i = 0; i < FigureRig::BoneCount; ++i) {
        const FigureBone& part = FigureRig::Bones[i];
        GameObject& bone = parts.bones[i]->GetGameObject();
        bone.SetActive(true);  // the count optimizer hides a figure's first bones
        bone.SetLayer(layer);
        // Bones off screen never moved: left as they are, their matrices stay.
        Transform& t = *parts.bones[i];
        const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
        if (t.GetLocalPosition() != part.localPosition || t.GetLocalRotation() != upright)
            t.SetLocalPositionAndRotation(part.localPosition, upright);
        if (t.GetLocalScale() != glm::vec3(1.0f)) t.SetLocalScale(glm::vec3(1.0f));
        Rigidbody& body = *parts.bodies[i];
        ConfigureBody(body, part);
        body.SetVelocity(glm::vec3(0.0f));
        body.SetAngularVelocity(glm::vec3(0.0f));
        body.SetEnabled(true);
        ConfigurePartCollider(*parts.colliders[i], part);
        if (MeshRenderer* look = looks[std::size_t(i)]) {
            const MaterialPtr& built = IsSkin(part) ? SkinMaterial() : BodyMaterial();
            if (look->GetSharedMaterial() != built) look->SetSharedMaterial(built);
            look->SetEnabled(true);
        }
    }
    for (std::size_t j = 0; j < parts.joints.size(); ++j) {
        const int bone = static_cast<int>(j) + 1;  // every bone but the hips, in order
        ConfigureJoint(*parts.joints[j], FigureRig::Bones[bone], *parts.bodies[FigureRig::Bones[bone].parent]);
        parts.joints[j]->SetEnabled(true);
    }
    if (shadow) {
        ConfigureShadow(*shadow, *parts.bones[FigureRig::Hips]);
        shadow->SetEnabled(true);
    }
    // Bound again to the pose the bones stand in now, which is the built one.
    parts.animator->SetController(Controller());
    parts.animator->SetEnabled(true);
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
        // Where Build put it, under its rig parent; a search of the whole
        // figure by name for each bone added up over a crowd.
        Transform* bone = nullptr;
        if (Transform* parent = part.parent < 0 ? &root.GetTransform() : parts.bones[part.parent]) {
            for (int c = 0; c < parent->ChildCount() && !bone; ++c)
                if (parent->GetChild(c)->GetGameObject().GetName() == part.name) bone = parent->GetChild(c);
        }
        if (!bone) bone = FindBone(root.GetTransform(), part.name);
        parts.bones[i] = bone;
        if (!bone) continue;
        GameObject& go = bone->GetGameObject();
        const PartsOf found = PartsOfBone(go);
        parts.bodies[i] = found.body;
        parts.colliders[i] = found.collider;
        if (found.joint) parts.joints.push_back(found.joint);
        if (found.look) (IsSkin(part) ? skin : parts.renderers).push_back(found.look);
    }
    parts.renderers.insert(parts.renderers.end(), skin.begin(), skin.end());
    return parts;
}

void Figure::SetBlockMaterial(const FigureParts& parts, std::shared_ptr<Material> material) {
    // Goes by bone instead of through parts.renderers, because the bone is what tells skin from
    // body. The head keeps its colour.
    for (int i = 0; i < FigureRig::BoneCount; ++i) {
        if (IsSkin(FigureRig::Bones[i])) continue;
        if (!parts.bones[i]) continue;
        if (auto* r = parts.bones[i]->GetGameObject().GetComponent<MeshRenderer>()) r->SetSharedMaterial(material);
    }
}

// Expects the animator and every body and collider slot to be set, as Build leaves them. The
// root's trigger is not touched, so a caller that wants it off must do that itself.
void Figure::SetRagdollActive(const FigureParts& parts, bool active) {
    for (CapsuleCollider* c : parts.colliders) c->SetEnabled(active);
    for (Rigidbody* rb : parts.bodies) {
        rb->SetKinematic(!active);
        // The speeds are cleared once the body is dynamic, so the fall starts from rest and not
        // with motion left from earlier.
        if (active) {
            rb->SetVelocity(glm::vec3(0.0f));
            rb->SetAngularVelocity(glm::vec3(0.0f));
        }
    }
    // The animator must be off while physics runs, or both would write the same bone transforms.
    parts.animator->SetEnabled(!active);
}
