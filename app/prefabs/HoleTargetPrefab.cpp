#include "app/prefabs/HoleTargetPrefab.h"

#include "framework/utilities/FieldInjector.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

HoleTarget::Wiring HoleTargetPrefab::WiringFor(const FigureParts& parts) {
    // The ragdoll's colliders, bodies and joints come from the figure's parts
    // by field injection (see Make); these lists serve a target built without it.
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
    for (CapsuleCollider* c : parts.colliders) w.ragdollColliders.push_back(c);
    for (Rigidbody* rb : parts.bodies) w.ragdollRigidBodies.push_back(rb);
    w.ragdollJoints = parts.joints;
    w.ragdollMainRigidBody = parts.MainBody();
    for (int i = 0; i < FigureRig::BoneCount; ++i)
        w.leastDetail.emplace_back(parts.bodies[static_cast<std::size_t>(i)], static_cast<RagdollDetail>(FigureRig::LeastDetail[static_cast<std::size_t>(i)]));
    return w;
}

Prefab HoleTargetPrefab::Make() {
    Prefab prefab = KeldoGames::FieldInjector::WithInjection(Figure::MakePrefab([](GameObject& root, const FigureParts& parts) {
        HoleTarget::Wiring wiring = WiringFor(parts);
        wiring.ragdollColliders.clear();  // filled by injection at the end of the build
        wiring.ragdollRigidBodies.clear();
        wiring.ragdollJoints.clear();
        root.AddComponent<HoleTarget>().Configure(std::move(wiring));
    }));
    prefab.name = "HoleTarget";
    return prefab;
}
