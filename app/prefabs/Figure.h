#pragma once
// The swallowable figure: our own low-poly mannequin of eleven capsule parts
// on eleven bones, with a ragdoll (a rigid body, a capsule collider and,
// below the hips, a joint per part) and an animator playing Idle, Run,
// Shaking and GettingUp.
//
// As built, the figure stands: its ragdoll colliders are off and its bodies
// kinematic, so the physics sees one collider, the root's trigger capsule.
// The game switches the ragdoll on and off itself (the same switch as
// SetRagdollActive below) and moves the parts between layers.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/prefabs/FigureRig.h"
#include "platform/core/Prefab.h"

namespace platform {
class Animator;
class AnimatorController;
struct ClipNames;
class CapsuleCollider;
class CharacterJoint;
class GameObject;
class Material;
class MeshRenderer;
class Rigidbody;
class Transform;
}  // namespace platform

// What the prefab built, in FigureRig::Bones order, for the component that
// drives the figure to wire up.
struct FigureParts {
    platform::Transform* root = nullptr;
    platform::Animator* animator = nullptr;
    platform::CapsuleCollider* rootCollider = nullptr;
    std::array<platform::Transform*, FigureRig::BoneCount> bones{};
    std::array<platform::CapsuleCollider*, FigureRig::BoneCount> colliders{};
    std::array<platform::Rigidbody*, FigureRig::BoneCount> bodies{};
    std::vector<platform::CharacterJoint*> joints;     // ten: every bone but the hips
    std::vector<platform::MeshRenderer*> renderers;    // the block colour ones first
    platform::Rigidbody* MainBody() const { return bodies[FigureRig::Hips]; }
};

class Figure {
public:
    // Ragdoll tuning. It keeps the fall natural while costing less than
    // Bullet's defaults: some damping stops the endless small wobble of a
    // chain of bodies, rolling friction stops lying capsules from rolling and
    // spinning for ever, and a ragdoll whose parts have all slowed below the
    // sleep speeds for the world's deactivation time sleeps (the sleep speeds
    // are high enough that the last slow creep under the game's push down
    // does not keep it awake).
    static constexpr float LinearDrag = 0.05f;
    static constexpr float AngularDrag = 0.6f;
    static constexpr float LinearSleep = 1.0f;
    static constexpr float AngularSleep = 2.5f;
    static constexpr float RollingFriction = 0.1f;
    static constexpr float Friction = 0.5f;

    // The prefab: the mannequin, then `extend` (the game adds its own
    // components there, with the parts at hand). Layers are the project's
    // "Target" for every part.
    static platform::Prefab MakePrefab(std::function<void(platform::GameObject&, const FigureParts&)> extend = {});
    // Builds the mannequin under `root` (inside a prefab builder).
    static FigureParts Build(platform::GameObject& root);
    // The parts of a figure built earlier.
    static FigureParts Find(platform::GameObject& root);
    // Puts a used figure back as Build leaves a new one (at the origin, at
    // the top level, standing, its animator at the start), and removes what
    // was added to it since: the caller adds its own components again. The
    // figure is left inactive: what it is given wakes as in a build when the
    // caller activates it.
    static FigureParts Renew(platform::GameObject& root);

    // The place each part's look is attached: a capsule mesh on the bone,
    // sized to the part's capsule by the renderer's mesh offset. Body parts take the block
    // colour; the head takes the skin colour.
    static platform::MeshRenderer& AttachVisual(platform::GameObject& bone, const FigureBone& part);
    // The block colour slot: every body part's material (the head keeps its skin).
    static void SetBlockMaterial(const FigureParts& parts, std::shared_ptr<platform::Material> material);

    // The same switch as the game's: colliders on and bodies dynamic (at
    // rest), or colliders off and bodies kinematic.
    static void SetRagdollActive(const FigureParts& parts, bool active);

    // The bones a clip may animate and the events it may call: a clip naming
    // anything else stops start-up.
    static const platform::ClipNames& ClipNamesOfTheFigure();
    // Figure.controller.json and its clips, read once.
    static std::shared_ptr<const platform::AnimatorController> Controller();
};
