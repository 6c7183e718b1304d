/*
 * Assembles small targets and holes in code, with just the colliders, bodies and triggers that
 * their scripts need. A builder adds components to an empty root, gathers pointers to them in a
 * Wiring and hands that to Configure as its last step. Prefabs wrap the builders, and Spawn and
 * MakeHole instantiate them and return access to the finished parts. Those references and pointers
 * own nothing and are valid only while the objects exist in their scene.
 */
#pragma once
// A target without the mannequin: a root with the standing trigger capsule
// and a HoleTarget, and a short chain of ragdoll parts below it. Enough for
// the state machine, the triggers and the grid; the full figure is tested
// with the app's template.

#include <string>

#include "game/hole/Hole.h"
#include "game/hole/HoleTargetMainTrigger.h"
#include "game/hole/HoleTargetWarningTrigger.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/targets/HoleTarget.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

namespace tiny {

inline constexpr int PartsCount = 3;

// The HoleTarget comes last because Configure needs the complete lists of colliders and bodies.
inline void BuildTarget(platform::GameObject& root) {
    using namespace platform;
    const int layer = LayerMask::NameToLayer("Target");
    root.SetLayer(layer);
    auto& standing = root.AddComponent<CapsuleCollider>();
    standing.SetTrigger(true);
    standing.SetRadius(0.3f);
    standing.SetHeight(1.8f);
    // Half the height of 1.8, which puts the capsule's foot at the root's origin.
    standing.SetCenter({0, 0.9f, 0});
    HoleTarget::Wiring w;
    Transform* parent = &root.GetTransform();
    for (int i = 0; i < PartsCount; ++i) {
        GameObject& part = root.GetScene().CreateGameObject("Part" + std::to_string(i), parent);
        part.SetLayer(layer);
        // Offsets are relative to the previous part, so the parts stand at heights 0.9, 1.2 and
        // 1.5.
        part.GetTransform().SetLocalPosition({0, i == 0 ? 0.9f : 0.3f, 0});
        auto& body = part.AddComponent<Rigidbody>();
        // Kinematic, and with its collider off below, because the target starts out standing; the
        // ragdoll is switched on only when it is knocked over.
        body.SetKinematic(true);
        auto& c = part.AddComponent<CapsuleCollider>();
        c.SetRadius(0.12f);
        c.SetHeight(0.3f);
        c.SetEnabled(false);
        // The parts lie inside the standing capsule and touch each other end to end, so these
        // pairs are excluded from collision.
        Collider::IgnoreCollision(standing, c);
        // Runs before this collider joins the list, so each pair is handled once and none is
        // paired with itself.
        for (Collider* other : w.ragdollColliders) Collider::IgnoreCollision(*other, c);
        w.ragdollColliders.push_back(&c);
        w.ragdollRigidBodies.push_back(&body);
        // The next part hangs below this one, which makes a chain rather than three siblings.
        parent = &part.GetTransform();
    }
    // The first part carries the others, so its body stands for the whole figure.
    w.ragdollMainRigidBody = w.ragdollRigidBodies.front();
    root.AddComponent<HoleTarget>().Configure(std::move(w));
}

inline platform::Prefab TargetPrefab() { return platform::Prefab("TinyTarget", BuildTarget); }

inline HoleTarget& Spawn(platform::Engine& engine, glm::vec3 at, int points = 10, float size = 1.0f) {
    // glm takes w first, so this is the identity rotation.
    platform::GameObject& o = engine.Instantiate(TargetPrefab(), at, glm::quat(1, 0, 0, 0));
    HoleTarget& t = *o.GetComponent<HoleTarget>();
    t.Init(points, size, nullptr);
    return t;
}

// A hole with its three volumes (main radius 1, warning radius 3, the
// counting box 2 below), without walls or looks.
struct HoleParts {
    Hole* hole;
    HoleTargetMainTrigger* main;
    HoleTargetWarningTrigger* warning;
    UnderGroundTargetTrigger* under;
    platform::CapsuleCollider* mainCapsule;
};

// The three volumes are triggers: they report overlaps and push nothing.
inline void BuildHole(platform::GameObject& root) {
    using namespace platform;
    const int layer = LayerMask::NameToLayer("Hole");
    root.SetLayer(layer);
    root.AddComponent<Rigidbody>().SetKinematic(true);
    // Each volume gets its own child object on the hole's layer, so each trigger script sits
    // beside its own collider.
    auto child = [&](const char* name) -> GameObject& {
        GameObject& o = root.GetScene().CreateGameObject(name, &root.GetTransform());
        o.SetLayer(layer);
        return o;
    };
    GameObject& main = child("Main");
    auto& capsule = main.AddComponent<CapsuleCollider>();
    capsule.SetTrigger(true);
    capsule.SetRadius(1.0f);
    capsule.SetHeight(6.0f);
    auto& mainTrigger = main.AddComponent<HoleTargetMainTrigger>();
    mainTrigger.SetCollider(&capsule);
    GameObject& warning = child("Warning");
    auto& wc = warning.AddComponent<CapsuleCollider>();
    wc.SetTrigger(true);
    wc.SetRadius(3.0f);
    wc.SetHeight(8.0f);
    auto& warningTrigger = warning.AddComponent<HoleTargetWarningTrigger>();
    GameObject& under = child("Under");
    under.GetTransform().SetLocalPosition({0, -2, 0});
    auto& box = under.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    // Centred at -2 and 1 high, the box spans -2.5 to -1.5. Its width of 4 reaches past the main
    // radius on both sides.
    box.SetSize({4, 1, 4});
    auto& underTrigger = under.AddComponent<UnderGroundTargetTrigger>();
    Hole::Wiring wiring;
    wiring.mainTrigger = &mainTrigger;
    wiring.warningTrigger = &warningTrigger;
    wiring.underGroundTrigger = &underTrigger;
    // The builder names itself here without recursing: the prefab keeps the function, which runs
    // only when a copy is instantiated.
    wiring.copyTemplate = platform::Prefab("Hole", BuildHole);
    root.AddComponent<Hole>().Configure(wiring);
}

inline HoleParts MakeHole(platform::Engine& engine, glm::vec3 at = glm::vec3(0.0f)) {
    platform::GameObject& root = engine.Instantiate(platform::Prefab("Hole", BuildHole), at, glm::quat(1, 0, 0, 0));
    HoleParts parts;
    parts.hole = root.GetComponent<Hole>();
    parts.main = root.GetComponentInChildren<HoleTargetMainTrigger>();
    parts.warning = root.GetComponentInChildren<HoleTargetWarningTrigger>();
    parts.under = root.GetComponentInChildren<UnderGroundTargetTrigger>();
    // Taken from the main trigger's own object, because the warning volume has a capsule too and a
    // search from the root could find that one.
    parts.mainCapsule = parts.main->GetGameObject().GetComponent<platform::CapsuleCollider>();
    return parts;
}

}  // namespace tiny
