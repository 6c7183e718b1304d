#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/utilities/FieldInjector.h"
#include "game/targets/HoleTargetState.h"
#include "game/targets/RagdollDetail.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animator;
class CharacterJoint;
class Collider;
class ConstantForce;
class Material;
class MeshRenderer;
class Rigidbody;
class Transform;
}  // namespace platform

// One swallowable figure: stands on its cell, flees from the hole, falls as a
// ragdoll when over the hole or hit by a power-up, gets up again when left
// alone, shakes under a lightning and is collected under the ground.
//
// Every delayed piece of work (the stand-up delay, the bone blend, the release
// from the hole, the end of a shock) dies with the target.
class HoleTarget final : public platform::Component, public KeldoGames::IHasInjectedFields {
public:
    struct BoneTransform {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    static constexpr float MovementSpeedFactor = 1.5f;
    static constexpr float StandUpDelay = 2.0f;
    static constexpr float BonesResettingTime = 0.5f;
    static constexpr const char* StandingUpAnimationStateName = "GettingUp";
    static constexpr const char* StandingUpAnimationClipName = "GettingUp";
    static constexpr const char* ShakingAnimationParameter = "Shaking";
    static constexpr const char* SpeedAnimationParameter = "Speed";

    // Raised from OnDestroy, while the target still exists.
    platform::Event<> DestroyEvent;

    // What the template wires in before Awake: the figure's own parts (they
    // live and die with the target) and the names of its three layers.
    struct Wiring {
        std::string onGroundLayer = "Target";
        std::string onHoleLayer = "TargetInHole";
        std::string onNothingLayer = "Collected";
        std::string groundLayer = "Ground";  // the level's floor, which a stood-up target stands on
        platform::Animator* animator = nullptr;
        std::vector<platform::MeshRenderer*> renderers;  // the first takes the block material
        std::vector<platform::Collider*> ragdollColliders;
        std::vector<platform::Rigidbody*> ragdollRigidBodies;
        std::vector<platform::CharacterJoint*> ragdollJoints;
        platform::Rigidbody* ragdollMainRigidBody = nullptr;
        // The least detail at which a body is simulated; a body not named
        // here always is.
        std::vector<std::pair<platform::Rigidbody*, RagdollDetail>> leastDetail;
    };
    void Configure(Wiring wiring);

    // The ragdoll's bodies with what the level of detail needs of each.
    struct Part {
        platform::Rigidbody* body = nullptr;
        platform::Collider* collider = nullptr;  // the one on the body's object
        int parent = -1;                         // the nearest part above, -1 for none
        float mass = 0.0f;                       // its own
        RagdollDetail least = RagdollDetail::Stiff;
        // Its capsule in the bone's frame (a collider of another shape is
        // never laid on the ground).
        bool isCapsule = false;
        glm::vec3 center{0.0f}, axis{0.0f};  // axis: the half segment between the caps' centres
        float radius = 0.0f;
    };
    struct Joining {
        int part;
        glm::vec3 velocity, angularVelocity;
    };
    // What Init works out of the figure's own parts and its stand-up clip:
    // the same for every life of one figure, whose parts stay the same
    // objects when it is renewed. The grid hands it from the old target to
    // the new one (Init checks that it fits, or works it out again).
    struct Anatomy {
        std::vector<platform::Transform*> bones;
        std::vector<BoneTransform> standUp;  // the clip's first pose, bone by bone
        std::vector<Part> parts;
        int mainPart = -1, mainCarrier = -1;
        std::vector<float> massScratch;
        std::vector<Joining> joiningScratch;
        std::vector<BoneTransform> standUpFrom;  // room for a stand-up's starting pose
    };
    Anatomy TakeAnatomy();
    void GiveAnatomy(Anatomy anatomy) { _given = std::move(anatomy); }

    void Init(int points, float size, std::shared_ptr<platform::Material> material);

    void BecomeRagdoll(bool byHole);
    void StandUp(float additionalDelay);
    void OnStandUpOver();
    void RunFromHole();
    void StartPullingToHole();
    void StopPullingToHole();
    void GetIntoShockByLightning();
    void ApplyExplosionForce(const glm::vec3& explosionPoint, float radius);
    void SetHoleAsParent();
    void RemoveParent();
    void MarkAsCollected();
    // Targets collected so far, in any scene: a frame in which it moves has
    // swallowed something.
    static unsigned Collections() { return _collections; }
    void MakeVisible() { SetVisibilityState(true); }
    void MakeInvisible() { SetVisibilityState(false); }
    void SetVisibilityState(bool value);
    void SetCollidersLayer(int layer);

    HoleTargetState State() const { return _state; }
    bool IsCollected() const { return _isCollected; }
    int Points() const { return _points; }
    bool IsVisible() const { return _isVisible; }
    glm::vec3 HipBonePosition() const;
    glm::vec3 CenterPosition() const;
    int RagdollCollidersCount() const { return static_cast<int>(_ragdollColliders.size()); }
    const std::vector<platform::Collider*>& RagdollColliders() const { return _ragdollColliders; }
    platform::Rigidbody* MainRigidBody() const { return _ragdollMainRigidBody; }
    platform::Animator* GetAnimator() const { return _animator; }
    bool IsFleeing() const;
    bool IsBeingPulled() const;
    bool HasDownwardForce() const;
    const std::vector<BoneTransform>& StandUpBoneTransforms() const { return _standUpBoneTransforms; }

    // The level of detail of the ragdoll (see RagdollDetail). Set while it
    // lies, the parts that join start from their parent's motion at their
    // place and the parts that leave keep their pose; set while it stands,
    // it is the detail of its next fall.
    RagdollDetail Detail() const { return _detail; }
    void SetRagdollDetail(RagdollDetail detail);
    // Bodies the ragdoll simulates at `detail`.
    int BodiesAt(RagdollDetail detail) const;
    // The ragdoll colliders that take part now: a ragdoll lies wholly inside
    // a volume when all of these are.
    int SimulatedCollidersCount() const;
    // Game time of the last fall.
    float RagdollSince() const { return _ragdollSince; }
    // The ragdoll's main body sleeps: it lies still.
    bool IsRagdollResting() const;
    // A carried part that its parent's fall has turned into the ground (of
    // height `groundY`) is turned back about its joint until it lies on it,
    // as its own collider would have held it; over an opening nothing holds it.
    void LayCarriedPartsOnTheGround(float groundY);

    // Turns toward `direction` (xz) by at most maxDegrees; a zero direction
    // keeps the current rotation.
    static glm::quat TurnToward(const glm::quat& current, const glm::vec3& direction, float maxDegrees);

    void Awake() override;
    // A template built with injection (FieldInjector::WithInjection) fills the
    // ragdoll's colliders, bodies and joints from the figure's parts below the
    // root; the renderers stay wired, since the head keeps its own skin.
    void InjectFields(KeldoGames::FieldInjector& in) override;
    void OnDestroy() override;

private:
    platform::Routine RunFromHoleRoutine();
    platform::Routine PullingRoutine();
    void SetRagdollPartsAs(bool value);
    void PrepareRagdollPush();
    bool AdoptGivenAnatomy();
    void CaptureAnatomy();  // the bones, the stand-up pose and the parts, worked out
    void BuildParts(const std::vector<std::pair<platform::Rigidbody*, RagdollDetail>>& leastDetail);
    bool IsSimulatedAt(std::size_t part, RagdollDetail detail) const;
    // The nearest part above `part` that is simulated at `detail`; -1 when none.
    int SimulatedAncestor(std::size_t part, RagdollDetail detail) const;
    void ApplyMasses(RagdollDetail detail);
    void EnsureParts();
    void StandUpInternal();
    void AlignRotationToHips();
    void AlignPositionToHips();
    void PopulateAnimationStartBoneTransforms(const std::string& clipName, std::vector<BoneTransform>& transforms);
    void PopulateBoneTransforms(std::vector<BoneTransform>& transforms);
    void EndShock();
    void KillDelayedWork();
    // A flee step may not end inside level scenery; -1 when there is none.
    bool IsInsideProp(const glm::vec3& position) const;
    // The height of the ground's surface above or below `position`; empty
    // where there is no ground.
    std::optional<float> GroundSurfaceAt(const glm::vec3& position) const;
    // Where the ragdoll's body is. On the ground: on it, above it, barely
    // under its surface, or where there is no ground. Falling into a hole: under the ground's
    // surface and under a hole's opening, above that hole's counting volume;
    // it is on its way to be counted, and must not be put back on the
    // ground's layer (which would leave it inside or under the ground, out
    // of the hole's walls). Lost: deeper under the ground anywhere else; only
    // standing up brings it back.
    enum class BodyPlace { OnTheGround, FallingIntoAHole, LostUnderGround };
    BodyPlace PlaceOfBody() const;
    void ScheduleStandUpStep(float delay);
    // Up onto the ground's surface and out of every opening: where a body
    // lost under the ground stands up.
    glm::vec3 OntoTheGround(glm::vec3 position, float groundY) const;

    std::string _onGroundLayer = "Target";
    std::string _onHoleLayer = "TargetInHole";
    std::string _onNothingLayer = "Collected";
    std::string _groundLayer = "Ground";
    platform::Animator* _animator = nullptr;
    std::vector<platform::MeshRenderer*> _renderers;
    std::vector<platform::Collider*> _ragdollColliders;
    std::vector<platform::Rigidbody*> _ragdollRigidBodies;
    std::vector<platform::CharacterJoint*> _ragdollJoints;
    platform::Rigidbody* _ragdollMainRigidBody = nullptr;
    std::vector<Part> _parts;
    std::vector<float> _massScratch;
    std::vector<Joining> _joiningScratch;
    std::vector<std::pair<platform::Rigidbody*, RagdollDetail>> _leastDetail;  // from the wiring, until Init
    int _mainPart = -1;
    int _mainCarrier = -1;  // the part that carries what the main body would, so it keeps its own mass
    RagdollDetail _detail = RagdollDetail::Full;
    bool _ragdollOn = false;
    float _ragdollSince = 0.0f;
    platform::Tween _stendingUpDelayTween;
    platform::Sequence _resettingBonesSequence;
    platform::Tween _removeParentTween;
    platform::Tween _shockTween;
    platform::Transform* _hipsBone = nullptr;
    std::vector<BoneTransform> _standUpBoneTransforms;
    // Where the bones were when the stand-up began, blended from; one per
    // figure, kept, so standing up allocates nothing.
    std::vector<BoneTransform> _standUpFrom;
    std::vector<platform::Transform*> _bones;
    static inline unsigned _collections = 0;  // wraps: only compared for a change
    Anatomy _given;  // from the figure's last life, until Init
    platform::Ref<platform::ConstantForce> _constantForce;
    HoleTargetState _state = HoleTargetState::Idle;
    platform::RoutineHandle _runFromHoleRoutine;
    platform::RoutineHandle _pullingRoutine;
    float _lastStendUpTime = 0.0f;
    float _lastExplosionForceAppliedTime = 0.0f;
    float _lastGetOutOfShockTime = 0.0f;
    bool _isCollected = false;
    int _points = 0;
    bool _isVisible = true;
    int _propLayerMask = 0;  // 0: the project has no scenery layer
    float _speedFactor = 1.0f;  // a little variety in a crowd's flight
};
