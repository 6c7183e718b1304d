#include "app/prefabs/HoleTargetPrefab.h"

#include "framework/utilities/FieldInjector.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

// What the template wires in itself; the ragdoll's lists come by injection.
HoleTarget::Wiring OwnWiring(const FigureParts& parts) {
    HoleTarget::Wiring w;
    w.onGroundLayer = "Target";
    w.onHoleLayer = "TargetInHole";
    w.onNothingLayer = "Collected";
    w.animator = parts.animator;
    // The block colour goes on the body; the head keeps its skin.
    for (MeshRenderer* r : parts.renderers) {
        if (r->GetSharedMaterial() && r->GetSharedMaterial()->GetName() == "Figure Skin") continue;
        w.renderers.push_back(r);
    }
    w.ragdollMainRigidBody = parts.MainBody();
    for (int i = 0; i < FigureRig::BoneCount; ++i)
        w.leastDetail.emplace_back(parts.bodies[static_cast<std::size_t>(i)], static_cast<RagdollDetail>(FigureRig::LeastDetail[static_cast<std::size_t>(i)]));
    return w;
}

}  // namespace

HoleTarget::Wiring HoleTargetPrefab::WiringFor(const FigureParts& parts) {
    // The ragdoll's colliders, bodies and joints come from the figure's parts
    // by field injection (see Make); these lists serve a target built without it.
    HoleTarget::Wiring w = OwnWiring(parts);
    for (CapsuleCollider* c : parts.colliders) w.ragdollColliders.push_back(c);
    for (Rigidbody* rb : parts.bodies) w.ragdollRigidBodies.push_back(rb);
    w.ragdollJoints = parts.joints;
    return w;
}

namespace {

// The game's part of the template, on a mannequin just built or renewed.
HoleTarget& AddTarget(GameObject& root, const FigureParts& parts) {
    HoleTarget& target = root.AddComponent<HoleTarget>();
    target.Configure(OwnWiring(parts));  // the ragdoll's lists by injection at the end of the build
    return target;
}

}  // namespace

Prefab HoleTargetPrefab::Make() {
    Prefab prefab = KeldoGames::FieldInjector::WithInjection(
        Figure::MakePrefab([](GameObject& root, const FigureParts& parts) { AddTarget(root, parts); }));
    prefab.name = "HoleTarget";
    prefab.renew = Renew;
    return prefab;
}

void HoleTargetPrefab::Renew(GameObject& root) {
    const FigureParts parts = Figure::Renew(root);
    // What the build's injection finds, without its walk of the hierarchy:
    // the renewed figure is as built, and the rig lists each parent before
    // its children, in the order a walk of the hierarchy meets them.
    root.AddComponent<HoleTarget>().Configure(WiringFor(parts));
}
