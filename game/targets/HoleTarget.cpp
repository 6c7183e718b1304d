#include "game/targets/HoleTarget.h"

#include <glm/gtx/norm.hpp>

#include "game/hole/Hole.h"
#include "game/hole/HoleTargetMainTrigger.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

constexpr float RunDuration = 2.0f;
constexpr float HoldAfterStandUp = 0.75f;
constexpr float HoldAfterShock = 0.5f;
constexpr float TurnSpeed = 360.0f;  // degrees per second
constexpr float PullStrength = 6000.0f;
constexpr float PullStopDistanceSqr = 0.2f;
constexpr float ExplosionStrength = 30000.0f;
constexpr float ExplosionCooldown = 1.0f;
constexpr float ExplosionStandUpDelay = 1.5f;
constexpr float HoleParentTime = 0.25f;
constexpr float ShockMin = 2.0f, ShockMax = 3.0f;
constexpr glm::vec3 RagdollPush{0.0f, -1000.0f, 0.0f};
constexpr float PropProbeHeight = 50.0f;
constexpr float PropClearance = 0.3f;  // the figure's half width at scale 1
constexpr float GroundProbeHeight = 1000.0f;  // above anything on a level, which lies near height 0
constexpr float UnderGroundTolerance = 0.01f;  // a ray's hit on the ground's top is not under it
constexpr float LostDepth = 0.5f;  // at scale 1: hips this far under the ground are no body lying on it

glm::vec3 FlatNormalized(glm::vec3 v) {
    v.y = 0.0f;
    float length = glm::length(v);
    // Too short a vector gives zero rather than a division by nearly nothing; callers read zero as
    // no direction.
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

glm::vec3 Normalized(const glm::vec3& v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

// The rotation that turns `from` onto `to` (both unit or zero).
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float d = glm::dot(from, to);
    if (d > 0.999999f) return glm::quat(1, 0, 0, 0);
    // Opposite vectors have a zero cross product, so some perpendicular axis must be chosen for
    // the half turn. X serves unless the vector lies along X itself, and then Y does.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), from);
        if (glm::length2(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    glm::vec3 axis = glm::cross(from, to);
    // Adding 1 to the cosine before normalising halves the angle, as a quaternion needs: for a
    // quarter turn d is 0 and w becomes 0.707, the cosine of 45 degrees. A zero input gives no
    // rotation.
    return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

int LayerOf(const std::string& name) { return LayerMask::NameToLayer(name); }

}  // namespace

void HoleTarget::Configure(Wiring wiring) {
    _onGroundLayer = std::move(wiring.onGroundLayer);
    _onHoleLayer = std::move(wiring.onHoleLayer);
    _onNothingLayer = std::move(wiring.onNothingLayer);
    _groundLayer = std::move(wiring.groundLayer);
    _animator = wiring.animator;
    _renderers = std::move(wiring.renderers);
    _ragdollColliders = std::move(wiring.ragdollColliders);
    _ragdollRigidBodies = std::move(wiring.ragdollRigidBodies);
    _ragdollJoints = std::move(wiring.ragdollJoints);
    _ragdollMainRigidBody = wiring.ragdollMainRigidBody;
    _leastDetail = std::move(wiring.leastDetail);
}

void HoleTarget::InjectFields(KeldoGames::FieldInjector& in) {
    using KeldoGames::From;
    using KeldoGames::InjectFieldAttribute;
    in.Inject(_ragdollColliders, InjectFieldAttribute(From::Children));
    in.Inject(_ragdollRigidBodies, InjectFieldAttribute(From::Children));
    in.Inject(_ragdollJoints, InjectFieldAttribute(From::Children));
}

void HoleTarget::Awake() {
    // The animator calls OnStandUpOver by this name; without it the figure would stay in
    // StandingUp and never flee again.
    Animator::RegisterEventHandler<HoleTarget>("OnStandUpOver", &HoleTarget::OnStandUpOver);
    int prop = LayerMask::NameToLayer("Prop");
    // A project without the layer gets mask 0, which turns the scenery tests off.
    _propLayerMask = prop >= 0 ? static_cast<int>(1u << prop) : 0;
}

void HoleTarget::OnDestroy() {
    // The delayed callbacks capture this object, so they are ended before it goes.
    KillDelayedWork();
    DestroyEvent.Raise();
}

void HoleTarget::KillDelayedWork() {
    _stendingUpDelayTween.Kill();
    _resettingBonesSequence.Kill();
    _removeParentTween.Kill();
    _shockTween.Kill();
}

// --- initialisation and pose capture

void HoleTarget::Init(int points, float size, std::shared_ptr<Material> material) {
    _points = points;
    GetTransform().SetLocalScale(glm::vec3(size));
    // Our mannequin has one renderer per body part: all of them wear the block colour.
    for (MeshRenderer* r : _renderers) r->SetSharedMaterial(material);
    _hipsBone = _animator ? _animator->GetHipsBone() : nullptr;
    if (AdoptGivenAnatomy()) {
        // The bones stand as their renewal built them; this is the pose the
        // clip's sampling leaves them in, with the same values it read.
        for (std::size_t i = 0; i < _bones.size(); ++i)
            _bones[i]->SetLocalPositionAndRotation(_standUpBoneTransforms[i].position, _standUpBoneTransforms[i].rotation);
    } else {
        CaptureAnatomy();
    }
    _standUpFrom.resize(_standUpBoneTransforms.size());
    SetRagdollPartsAs(false);
    for (Collider* c : _ragdollColliders) c->PrepareShape();  // at its size: the first fall allocates nothing
    if (_animator) _animator->SetEnabled(true);
}

void HoleTarget::CaptureAnatomy() {
    _bones.clear();
    if (_hipsBone) {
        // Depth first, each parent before its children, the hips first.
        std::vector<Transform*> stack{_hipsBone};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            _bones.push_back(t);
            for (int i = t->ChildCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
        }
    }
    _standUpBoneTransforms.assign(_bones.size(), BoneTransform{});
    PopulateAnimationStartBoneTransforms(StandingUpAnimationClipName, _standUpBoneTransforms);
    BuildParts(_leastDetail);
}

HoleTarget::Anatomy HoleTarget::TakeAnatomy() {
    Anatomy a;
    if (_parts.empty() || _bones.empty()) return a;  // never initialised
    a.bones = std::move(_bones);
    a.standUp = std::move(_standUpBoneTransforms);
    a.parts = std::move(_parts);
    a.mainPart = _mainPart;
    a.mainCarrier = _mainCarrier;
    a.massScratch = std::move(_massScratch);
    a.joiningScratch = std::move(_joiningScratch);
    a.standUpFrom = std::move(_standUpFrom);
    _bones.clear();
    _standUpBoneTransforms.clear();
    _parts.clear();
    return a;
}

bool HoleTarget::AdoptGivenAnatomy() {
    Anatomy a = std::move(_given);
    _given = {};
    // It fits when it is this figure's: the same hips, bodies and colliders.
    bool fits = !a.bones.empty() && a.bones.front() == _hipsBone && a.standUp.size() == a.bones.size() &&
                a.parts.size() == _ragdollRigidBodies.size();
    for (std::size_t i = 0; fits && i < a.parts.size(); ++i) {
        fits = a.parts[i].body == _ragdollRigidBodies[i] &&
               (!a.parts[i].collider ||
                std::find(_ragdollColliders.begin(), _ragdollColliders.end(), a.parts[i].collider) != _ragdollColliders.end());
    }
    if (!fits) return false;
    _bones = std::move(a.bones);
    _standUpBoneTransforms = std::move(a.standUp);
    _parts = std::move(a.parts);
    _mainPart = a.mainPart;
    _mainCarrier = a.mainCarrier;
    _massScratch = std::move(a.massScratch);
    _joiningScratch = std::move(a.joiningScratch);
    _joiningScratch.clear();
    _standUpFrom = std::move(a.standUpFrom);
    return true;
}

void HoleTarget::PopulateAnimationStartBoneTransforms(const std::string& clipName,
                                                      std::vector<BoneTransform>& transforms) {
    if (!_animator) return;
    Transform& root = GetTransform();
    glm::vec3 position = root.GetPosition();
    glm::quat rotation = root.GetRotation();
    for (const auto& clip : _animator->GetAnimationClips()) {
        if (clip && clip->Name() == clipName) {
            _animator->SampleClip(*clip, 0.0f);
            PopulateBoneTransforms(transforms);
        }
    }
    // Sampling a clip poses the real figure and may move its root, so the root is put back.
    root.SetPositionAndRotation(position, rotation);
}

void HoleTarget::PopulateBoneTransforms(std::vector<BoneTransform>& transforms) {
    for (std::size_t i = 0; i < _bones.size() && i < transforms.size(); ++i) {
        transforms[i].position = _bones[i]->GetLocalPosition();
        transforms[i].rotation = _bones[i]->GetLocalRotation();
    }
}

// --- ragdoll and standing up

void HoleTarget::SetRagdollPartsAs(bool value) {
    EnsureParts();
    _ragdollOn = value;
    if (value) ApplyMasses(_detail);
    for (Collider* c : _ragdollColliders) {
        bool on = value;
        if (on) {
            for (std::size_t i = 0; i < _parts.size(); ++i) {
                if (_parts[i].collider == c) on = IsSimulatedAt(i, _detail);
            }
        }
        c->SetEnabled(on);
    }
    for (Rigidbody* rb : _ragdollRigidBodies) {
        rb->SetKinematic(!value);
        if (value) {
            rb->SetVelocity(glm::vec3(0.0f));
            rb->SetAngularVelocity(glm::vec3(0.0f));
        }
    }
    if (value) PrepareRagdollPush();
    if (ConstantForce* force = _constantForce.Get()) force->SetEnabled(value);
}

bool HoleTarget::HasDownwardForce() const {
    const ConstantForce* force = _constantForce.Get();
    return force && force->IsEnabled();
}

void HoleTarget::PrepareRagdollPush() {
    // The figure as built has one, switched off (a renewal keeps it); one is
    // made here only for a figure built without. Kept between falls: a later
    // fall switches it on.
    if (!_ragdollMainRigidBody || _constantForce) return;
    GameObject& main = _ragdollMainRigidBody->GetGameObject();
    ConstantForce* force = main.GetComponent<ConstantForce>();
    if (!force || force->IsDestroyRequested()) force = &main.AddComponent<ConstantForce>();
    force->force = RagdollPush;
    force->SetEnabled(false);
    _constantForce.Reset(force);
}

// --- level of detail

void HoleTarget::BuildParts(const std::vector<std::pair<Rigidbody*, RagdollDetail>>& leastDetail) {
    _parts.clear();
    _mainPart = _mainCarrier = -1;
    for (Rigidbody* rb : _ragdollRigidBodies) {
        Part part;
        part.body = rb;
        part.mass = rb->GetMass();
        for (Collider* c : _ragdollColliders) {
            if (&c->GetGameObject() == &rb->GetGameObject()) {
                part.collider = c;
                break;
            }
        }
        for (const auto& [body, least] : leastDetail) {
            if (body == rb) part.least = least;
        }
        if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(part.collider)) {
            part.isCapsule = true;
            part.center = capsule->GetCenter();
            part.radius = capsule->GetRadius();
            part.axis[capsule->GetDirection()] = std::max(0.0f, 0.5f * capsule->GetHeight() - capsule->GetRadius());
        }
        _parts.push_back(part);
    }
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (_parts[i].body == _ragdollMainRigidBody) _mainPart = static_cast<int>(i);
        for (Transform* up = _parts[i].body->GetTransform().GetParent(); up && _parts[i].parent < 0; up = up->GetParent()) {
            for (std::size_t j = 0; j < _parts.size(); ++j) {
                if (&_parts[j].body->GetTransform() == up) _parts[i].parent = static_cast<int>(j);
            }
        }
    }
    // The main body's child that is simulated at the least detail carries
    // what the main body would: the game's pull is an acceleration of the
    // main body alone, so its own mass says how hard the figure is pulled.
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (_parts[i].parent != _mainPart || _mainPart < 0) continue;
        if (_mainCarrier < 0 || _parts[i].least < _parts[static_cast<std::size_t>(_mainCarrier)].least)
            _mainCarrier = static_cast<int>(i);
    }
    _massScratch.assign(_parts.size(), 0.0f);
    _joiningScratch.reserve(_parts.size());
}

void HoleTarget::EnsureParts() {
    if (_parts.empty() && !_ragdollRigidBodies.empty()) BuildParts(_leastDetail);
}

bool HoleTarget::IsSimulatedAt(std::size_t part, RagdollDetail detail) const {
    return _parts[part].collider && _parts[part].least <= detail;
}

int HoleTarget::SimulatedAncestor(std::size_t part, RagdollDetail detail) const {
    int up = _parts[part].parent;
    while (up >= 0 && !IsSimulatedAt(static_cast<std::size_t>(up), detail)) up = _parts[static_cast<std::size_t>(up)].parent;
    return up;
}

void HoleTarget::ApplyMasses(RagdollDetail detail) {
    for (std::size_t i = 0; i < _parts.size(); ++i) _massScratch[i] = _parts[i].mass;
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (IsSimulatedAt(i, detail)) continue;
        int carrier = SimulatedAncestor(i, detail);
        if (carrier == _mainPart && _mainCarrier >= 0 && IsSimulatedAt(static_cast<std::size_t>(_mainCarrier), detail))
            carrier = _mainCarrier;
        if (carrier >= 0) _massScratch[static_cast<std::size_t>(carrier)] += _parts[i].mass;
    }
    // Only a change is set: a body in the world is rebuilt for it.
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (_parts[i].body->GetMass() != _massScratch[i]) _parts[i].body->SetMass(_massScratch[i]);
    }
}

void HoleTarget::SetRagdollDetail(RagdollDetail detail) {
    if (detail == _detail) return;
    EnsureParts();
    const RagdollDetail before = _detail;
    _detail = detail;
    if (!_ragdollOn) return;
    // A part that joins moves as its parent carried it: the parent's velocity
    // at the part's place and its spin, so nothing jumps.
    _joiningScratch.clear();
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (!IsSimulatedAt(i, detail) || IsSimulatedAt(i, before)) continue;
        Joining join{static_cast<int>(i), glm::vec3(0.0f), glm::vec3(0.0f)};
        if (int up = SimulatedAncestor(i, before); up >= 0) {
            const Rigidbody& carrier = *_parts[static_cast<std::size_t>(up)].body;
            const Collider& own = *_parts[i].collider;
            const glm::vec3 at = own.GetTransform().TransformPoint(own.GetCenter());
            join.angularVelocity = carrier.GetAngularVelocity();
            join.velocity = carrier.GetVelocity() + glm::cross(join.angularVelocity, at - carrier.GetWorldCenterOfMass());
        }
        _joiningScratch.push_back(join);
    }
    ApplyMasses(detail);
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (IsSimulatedAt(i, before) && !IsSimulatedAt(i, detail)) _parts[i].collider->SetEnabled(false);
    }
    for (const Joining& join : _joiningScratch) {
        Part& part = _parts[static_cast<std::size_t>(join.part)];
        part.collider->SetEnabled(true);
        part.body->SetVelocity(join.velocity);
        part.body->SetAngularVelocity(join.angularVelocity);
    }
}

int HoleTarget::BodiesAt(RagdollDetail detail) const {
    if (_parts.empty()) return static_cast<int>(_ragdollRigidBodies.size());
    int n = 0;
    for (std::size_t i = 0; i < _parts.size(); ++i) n += IsSimulatedAt(i, detail) ? 1 : 0;
    return n;
}

int HoleTarget::SimulatedCollidersCount() const {
    int n = 0;
    for (const Collider* c : _ragdollColliders) n += c->IsEnabled() ? 1 : 0;
    return n;
}

void HoleTarget::LayCarriedPartsOnTheGround(float groundY) {
    if (!_ragdollOn || _detail == RagdollDetail::Full) return;
    // Parts come parents first, so a carried thigh is laid before its shin.
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        const Part& part = _parts[i];
        if (!part.isCapsule || IsSimulatedAt(i, _detail)) continue;
        Transform& bone = part.body->GetTransform();
        const glm::vec3 pivot = bone.GetPosition();  // the joint sits at the bone's origin
        if (pivot.y < groundY) continue;            // nothing to lean on
        const float scale = bone.GetLossyScale().x;
        const glm::vec3 mid = bone.TransformPoint(part.center);
        const glm::vec3 half = bone.TransformDirection(part.axis) * scale;
        const glm::vec3 low = mid.y - half.y < mid.y + half.y ? mid - half : mid + half;
        const float radius = part.radius * scale;
        if (low.y - radius >= groundY) continue;
        bool overOpening = false;
        Hole::ForEach([&](Hole& hole) {
            if (UnderGroundTargetTrigger* under = hole.UnderGroundTrigger()) overOpening = overOpening || under->IsUnderOpening(low);
        });
        if (overOpening) continue;
        const glm::vec3 d = low - pivot;
        const float length = glm::length(d);
        if (length < 1e-4f) continue;
        const float y = std::min(groundY + radius - pivot.y, length);
        glm::vec2 flat(d.x, d.z);
        const float flatLength = glm::length(flat);
        flat = flatLength > 1e-5f ? flat / flatLength : glm::vec2(1.0f, 0.0f);
        const float reach = std::sqrt(std::max(0.0f, length * length - y * y));
        const glm::vec3 raised(flat.x * reach, y, flat.y * reach);
        bone.SetRotation(FromToRotation(d / length, raised / length) * bone.GetRotation());
    }
}

bool HoleTarget::IsRagdollResting() const { return _ragdollMainRigidBody && _ragdollMainRigidBody->IsSleeping(); }

void HoleTarget::BecomeRagdoll(bool byHole) {
    if (byHole && _state == HoleTargetState::Ragdoll && PlaceOfBody() == BodyPlace::LostUnderGround) {
        // The hole touches what stays where it stood (its standing trigger),
        // not its body: it would hold the figure a ragdoll for as long as it
        // stays there. The body gets up on the ground instead.
        if (!_stendingUpDelayTween.IsActive()) ScheduleStandUpStep(StandUpDelay);
        return;
    }
    if (byHole) SetCollidersLayer(LayerOf(_onHoleLayer));
    _stendingUpDelayTween.Kill();
    _resettingBonesSequence.Kill();
    if (_animator && _animator->GetBool(ShakingAnimationParameter)) {
        _animator->SetBool(ShakingAnimationParameter, false);
        _lastGetOutOfShockTime = Time::GetTime();
    }
    if (_state != HoleTargetState::Ragdoll) {
        _state = HoleTargetState::Ragdoll;
        _ragdollSince = Time::GetTime();
        if (RagdollDetailDirector* director = RagdollDetailDirector::Current()) _detail = director->DetailForNewRagdoll(*this);
        SetRagdollPartsAs(true);
        if (_animator) _animator->SetEnabled(false);
    }
}

void HoleTarget::StandUp(float additionalDelay) {
    // The main volume is narrower than the opening: a body lying in the pit
    // against its wall has left it, yet it is on its way down. On the
    // ground's layer the walls would let it go and the ground would hold it
    // inside or under itself, so it stays on the hole's.
    SetCollidersLayer(LayerOf(PlaceOfBody() == BodyPlace::FallingIntoAHole ? _onHoleLayer : _onGroundLayer));
    // Every hole forgets it, copies included: a stale record would keep it
    // from being swallowed by that hole again.
    Hole::ForEach([this](Hole& hole) {
        if (HoleTargetMainTrigger* trigger = hole.MainTrigger()) trigger->RemoveDataAbout(*this);
    });
    RemoveParent();
    if (_state != HoleTargetState::Ragdoll) return;
    ScheduleStandUpStep(additionalDelay + StandUpDelay);
    StopPullingToHole();
}

void HoleTarget::ScheduleStandUpStep(float delay) {
    _stendingUpDelayTween.Kill();
    _stendingUpDelayTween = Tweens::DelayedCall(delay, [this] { StandUpInternal(); });
    _stendingUpDelayTween.SetLink(*this);
}

void HoleTarget::StandUpInternal() {
    if (_state != HoleTargetState::Ragdoll) return;
    if (PlaceOfBody() == BodyPlace::FallingIntoAHole) {
        // Still on its way down: it is counted soon; ask again later.
        SetCollidersLayer(LayerOf(_onHoleLayer));
        ScheduleStandUpStep(StandUpDelay);
        return;
    }
    _state = HoleTargetState::StandingUp;
    RemoveParent();
    AlignRotationToHips();
    AlignPositionToHips();
    SetRagdollPartsAs(false);

    _resettingBonesSequence.Kill();
    const std::size_t n = std::min(_bones.size(), _standUpBoneTransforms.size());
    // One tween drives every bone: the same default easing as a tween per
    // bone, without twenty-two of them.
    // The blend before it was killed above, so its starting pose is free.
    _standUpFrom.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        _standUpFrom[i].position = _bones[i]->GetLocalPosition();
        _standUpFrom[i].rotation = _bones[i]->GetLocalRotation();
    }
    Tween blend = Tweens::Virtual(0.0f, 1.0f, BonesResettingTime, [this, n](float t) {
        for (std::size_t i = 0; i < n; ++i) {
            _bones[i]->SetLocalPositionAndRotation(
                glm::mix(_standUpFrom[i].position, _standUpBoneTransforms[i].position, t),
                glm::slerp(_standUpFrom[i].rotation, _standUpBoneTransforms[i].rotation, t));
        }
    });
    blend.SetLink(*this);
    _resettingBonesSequence = Tweens::Sequence();
    _resettingBonesSequence.Join(blend);
    _resettingBonesSequence.SetEase(Ease::Linear);
    _resettingBonesSequence.SetLink(*this);
    _resettingBonesSequence.OnComplete([this] {
        if (_animator) {
            _animator->SetEnabled(true);
            _animator->Play(StandingUpAnimationStateName, 0.0f);
        }
    });
}

void HoleTarget::OnStandUpOver() {
    // Starts the short hold that RunFromHoleRoutine keeps before the figure moves off.
    _lastStendUpTime = Time::GetTime();
    _state = HoleTargetState::Idle;
}

void HoleTarget::AlignRotationToHips() {
    if (!_hipsBone) return;
    glm::vec3 hipsPosition = _hipsBone->GetPosition();
    glm::quat hipsRotation = _hipsBone->GetRotation();
    // The root will face opposite to the hips' own Y axis, flattened onto the ground.
    glm::vec3 d = FlatNormalized(-(hipsRotation * glm::vec3(0, 1, 0)));
    Transform& root = GetTransform();
    // A hips bone pointing straight up or down gives no direction: keep the rotation.
    if (d != glm::vec3(0.0f)) root.SetRotation(root.GetRotation() * FromToRotation(root.Forward(), d));
    // The hips moved along with the root; restoring their world pose keeps the body lying where it
    // fell.
    _hipsBone->SetPositionAndRotation(hipsPosition, hipsRotation);
}

void HoleTarget::AlignPositionToHips() {
    if (!_hipsBone || _standUpBoneTransforms.empty()) return;
    glm::vec3 h = _hipsBone->GetPosition();
    Transform& root = GetTransform();
    const glm::vec3& p = _standUpBoneTransforms[0].position;
    glm::vec3 position = h - root.GetRotation() * glm::vec3(p.x, 0.0f, p.z);
    // Down to what it lies on; its own parts and other figures are no floor.
    RaycastHit hit;
    std::uint32_t mask = LayerMask::DefaultRaycastLayers & ~LayerMask::GetMask({_onGroundLayer, _onHoleLayer, _onNothingLayer});
    if (Physics::Raycast(position, glm::vec3(0, -1, 0), hit, Physics::Infinity, mask, QueryTriggerInteraction::Ignore)) {
        position.y = hit.point.y;
    }
    // A body under the ground (the ray above started inside or below it, or
    // found a pit's floor) gets up on the ground beside where it lies, and
    // its body goes with it: the blend starts from the lying pose up there,
    // not from deep under the ground.
    if (std::optional<float> ground = GroundSurfaceAt(position); ground && position.y < *ground - UnderGroundTolerance) {
        root.SetPosition(OntoTheGround(position, *ground));
        _hipsBone->SetLocalPosition(p);
        return;
    }
    root.SetPosition(position);
    _hipsBone->SetPosition(h);
}

std::optional<float> HoleTarget::GroundSurfaceAt(const glm::vec3& position) const {
    const std::uint32_t mask = LayerMask::GetMask({_groundLayer});
    if (mask == 0) return std::nullopt;
    // From high above: a ray that starts inside or under the ground never meets its top.
    RaycastHit hit;
    const glm::vec3 above{position.x, std::max(position.y, 0.0f) + GroundProbeHeight, position.z};
    if (!Physics::Raycast(above, glm::vec3(0, -1, 0), hit, Physics::Infinity, mask, QueryTriggerInteraction::Ignore))
        return std::nullopt;
    return hit.point.y;
}

HoleTarget::BodyPlace HoleTarget::PlaceOfBody() const {
    const glm::vec3 body = HipBonePosition();
    const std::optional<float> ground = GroundSurfaceAt(body);
    if (!ground || body.y >= *ground) return BodyPlace::OnTheGround;
    bool falling = false;
    Hole::ForEach([&](Hole& hole) {
        if (UnderGroundTargetTrigger* under = hole.UnderGroundTrigger()) falling = falling || under->IsOnTheWayDown(body);
    });
    if (falling) return BodyPlace::FallingIntoAHole;
    return body.y < *ground - LostDepth * GetTransform().GetLocalScale().x ? BodyPlace::LostUnderGround
                                                                           : BodyPlace::OnTheGround;
}

glm::vec3 HoleTarget::OntoTheGround(glm::vec3 position, float groundY) const {
    // Under an opening the ground would not hold it: beside the rim instead,
    // on the side where it lies.
    const float clearance = PropClearance * GetTransform().GetLocalScale().x;
    Hole::ForEach([&](Hole& hole) {
        UnderGroundTargetTrigger* under = hole.UnderGroundTrigger();
        if (!under || !under->IsUnderOpening(position)) return;
        const glm::vec3 centre = under->GetTransform().GetPosition();
        glm::vec3 out = FlatNormalized(position - centre);
        if (out == glm::vec3(0.0f)) out = FlatNormalized(GetTransform().Forward());
        if (out == glm::vec3(0.0f)) out = glm::vec3(1, 0, 0);
        const glm::vec3 rim = centre + out * (under->OpeningWorldRadius() + clearance);
        position.x = rim.x;
        position.z = rim.z;
    });
    if (std::optional<float> ground = GroundSurfaceAt(position)) groundY = *ground;
    position.y = groundY;
    return position;
}

// --- fleeing

bool HoleTarget::IsFleeing() const {
    // A stored handle alone does not prove that the routine still runs, so the engine is asked
    // too.
    return _runFromHoleRoutine && Engine::Current().Routines().IsRunning(_runFromHoleRoutine);
}

bool HoleTarget::IsBeingPulled() const {
    return _pullingRoutine && Engine::Current().Routines().IsRunning(_pullingRoutine);
}

void HoleTarget::RunFromHole() {
    if (IsFleeing() || _state != HoleTargetState::Idle) return;
    _runFromHoleRoutine = StartRoutine(RunFromHoleRoutine());
}

glm::quat HoleTarget::TurnToward(const glm::quat& current, const glm::vec3& direction, float maxDegrees) {
    glm::vec3 flat = FlatNormalized(direction);
    if (flat == glm::vec3(0.0f)) return current;
    glm::quat target = Mathf::LookRotation(flat, glm::vec3(0, 1, 0));
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    // Nearly aligned rotations snap to the target.
    if (std::abs(glm::dot(current, target)) > 0.999999f) return target;
    return Mathf::RotateTowards(current, target, maxDegrees);
}

bool HoleTarget::IsInsideProp(const glm::vec3& position) const {
    if (_propLayerMask == 0) return false;
    // The ray starts high above and ends at the position, so a point inside a prop is found by
    // hitting the prop from above. Anything on that layer overhead counts too, not just a wall at
    // body height.
    return Physics::Raycast(position + glm::vec3(0, PropProbeHeight, 0), glm::vec3(0, -1, 0), PropProbeHeight,
                            static_cast<std::uint32_t>(_propLayerMask), QueryTriggerInteraction::Ignore);
}

Routine HoleTarget::RunFromHoleRoutine() {
    _state = HoleTargetState::Running;
    // Without a grid the borders are infinite and the range test stops nothing.
    KeldoGames::FloatRange horizontal{-Physics::Infinity, Physics::Infinity};
    KeldoGames::FloatRange vertical = horizontal;
    if (HoleTargetsGrid* grid = HoleTargetsGrid::Instance()) {
        horizontal = grid->GridHorizontalBorders();
        vertical = grid->GridVerticalBorders();
    }
    const float start = Time::GetTime();
    Transform& transform = GetTransform();
    // The loop ends at its next test once a fall or a shock has taken over the state.
    while (Time::GetTime() < start + RunDuration && _state == HoleTargetState::Running) {
        // The hold uses up run time: a figure that stood up 0.2 s before the start waits 0.55 s
        // and has about 1.45 s left to run.
        while (Time::GetTime() < _lastStendUpTime + HoldAfterStandUp ||
               Time::GetTime() < _lastGetOutOfShockTime + HoldAfterShock) {
            co_await NextFrame();
        }
        const float dt = Time::DeltaTime();
        glm::vec3 position = transform.GetPosition();
        Hole* hole = Hole::Instance();
        glm::vec3 dir = hole ? FlatNormalized(position - hole->Position()) : glm::vec3(0.0f);
        // At 0.02 s per frame the turn is at most 7.2 degrees.
        transform.SetRotation(TurnToward(transform.GetRotation(), dir, TurnSpeed * dt));

        glm::vec3 next = position + dir * MovementSpeedFactor * transform.GetLocalScale().x * dt;
        // A step over either border is dropped whole, with no sliding along it.
        if (!horizontal.IsInRange(next.x) || !vertical.IsInRange(next.z)) next = position;
        if (next != position && _propLayerMask != 0) {
            // Scenery is not walked through: the body's front (a shoulder
            // ahead of its centre) may not enter a prop. Slide along it on the
            // free axis, if one is, else stay like at a border.
            const float reach = PropClearance * transform.GetLocalScale().x;
            if (IsInsideProp(next + dir * reach)) {
                const glm::vec3 alongX{next.x, next.y, position.z};
                const glm::vec3 alongZ{position.x, next.y, next.z};
                const float sx = dir.x >= 0.0f ? reach : -reach, sz = dir.z >= 0.0f ? reach : -reach;
                // X is tried before Z, each with the shoulder probe along its own axis. With
                // direction (0.6, 0, 0.8), sliding along X covers 0.6 of the step.
                if (dir.x != 0.0f && !IsInsideProp(alongX + glm::vec3(sx, 0, 0))) next = alongX;
                else if (dir.z != 0.0f && !IsInsideProp(alongZ + glm::vec3(0, 0, sz))) next = alongZ;
                else next = position;
            }
        }
        if (_animator) {
            // A blocked figure gets speed 0, so it does not run on the spot.
            bool still = glm::length2(next - position) < 1e-10f;
            _animator->SetFloat(SpeedAnimationParameter, still ? 0.0f : MovementSpeedFactor);
        }
        transform.SetPosition(next);
        co_await NextFrame();
    }
    if (_animator) _animator->SetFloat(SpeedAnimationParameter, 0.0f);
    // Another state set in the meantime, such as Ragdoll, must not be overwritten with Idle.
    if (_state == HoleTargetState::Running) _state = HoleTargetState::Idle;
    _runFromHoleRoutine = {};
}

// --- pulling

void HoleTarget::StartPullingToHole() {
    // Ends an earlier pull first, so two routines never add force to the same body.
    StopPullingToHole();
    _pullingRoutine = StartRoutine(PullingRoutine());
}

void HoleTarget::StopPullingToHole() {
    if (_pullingRoutine) StopRoutine(_pullingRoutine);
    _pullingRoutine = {};
}

Routine HoleTarget::PullingRoutine() {
    auto distanceSqr = [this] {
        Hole* hole = Hole::Instance();
        // Zero lies under the stop distance, so a missing hole or body ends the loop.
        if (!hole || !_ragdollMainRigidBody) return 0.0f;
        return glm::length2(_ragdollMainRigidBody->GetTransform().GetPosition() - hole->Position());
    };
    while (distanceSqr() > PullStopDistanceSqr) {
        co_await WaitForFixedUpdate();
        Hole* hole = Hole::Instance();
        // Looked up again because the hole may have gone during the wait.
        if (!hole || !_ragdollMainRigidBody) break;
        glm::vec3 dir = Normalized(hole->Position() - _ragdollMainRigidBody->GetTransform().GetPosition());
        // With a physics step of 0.02 s the acceleration is 120 toward the hole, whatever the
        // body's mass.
        _ragdollMainRigidBody->AddForce(dir * Time::FixedDeltaTime() * PullStrength, ForceMode::Acceleration);
    }
    _pullingRoutine = {};
}

// --- shock and blasts

void HoleTarget::GetIntoShockByLightning() {
    // A running figure is accepted; its routine ends because the state is no longer Running.
    if (_state == HoleTargetState::Ragdoll || _state == HoleTargetState::StandingUp ||
        _state == HoleTargetState::Shocked) {
        return;
    }
    _state = HoleTargetState::Shocked;
    if (_animator) _animator->SetBool(ShakingAnimationParameter, true);
    _shockTween.Kill();
    _shockTween = Tweens::DelayedCall(Random::Range(ShockMin, ShockMax), [this] { EndShock(); });
    _shockTween.SetLink(*this);
}

void HoleTarget::EndShock() {
    // The figure may have been knocked down during the shock; BecomeRagdoll has then already
    // stopped the shaking.
    if (_state != HoleTargetState::Shocked) return;
    _state = HoleTargetState::Idle;
    if (_animator && _animator->GetBool(ShakingAnimationParameter)) {
        _animator->SetBool(ShakingAnimationParameter, false);
        _lastGetOutOfShockTime = Time::GetTime();
    }
}

void HoleTarget::ApplyExplosionForce(const glm::vec3& explosionPoint, float radius) {
    const float now = Time::GetTime();
    if (!(now > _lastExplosionForceAppliedTime + ExplosionCooldown)) return;
    // The bodies must be freed before the push, since a kinematic body ignores forces. StandUp
    // comes last because it schedules the rise only from the Ragdoll state.
    BecomeRagdoll(false);
    if (_ragdollMainRigidBody) _ragdollMainRigidBody->AddExplosionForce(ExplosionStrength, explosionPoint, radius);
    StandUp(ExplosionStandUpDelay);
    _lastExplosionForceAppliedTime = now;
}

// --- the hole, collection, visibility, layers

void HoleTarget::SetHoleAsParent() {
    Hole* hole = Hole::Instance();
    if (!hole) return;
    GetTransform().SetParent(&hole->GetTransform(), true);
    _removeParentTween.Kill();
    // Riding with the hole is brief; a further call restarts the quarter second.
    _removeParentTween = Tweens::DelayedCall(HoleParentTime, [this] { RemoveParent(); });
    _removeParentTween.SetLink(*this);
}

void HoleTarget::RemoveParent() {
    if (GetTransform().GetParent()) GetTransform().SetParent(nullptr, true);
}

void HoleTarget::MarkAsCollected() {
    _isCollected = true;
    ++_collections;
    SetCollidersLayer(LayerOf(_onNothingLayer));
}

void HoleTarget::SetVisibilityState(bool value) {
    Transform& root = GetTransform();
    // The children are switched and not the root, so this component stays active while the figure
    // is hidden.
    for (int i = 0; i < root.ChildCount(); ++i) root.GetChild(i)->GetGameObject().SetActive(value);
    _isVisible = value;
}

void HoleTarget::SetCollidersLayer(int layer) {
    if (layer < 0) return;  // a layer the project does not have
    for (Collider* c : _ragdollColliders) c->GetGameObject().SetLayer(layer);
}

glm::vec3 HoleTarget::HipBonePosition() const {
    // The hips are known once Init has run with an animator; before that the root's position
    // stands in.
    return _hipsBone ? _hipsBone->GetPosition() : GetTransform().GetPosition();
}

glm::vec3 HoleTarget::CenterPosition() const {
    return _ragdollMainRigidBody ? _ragdollMainRigidBody->GetTransform().GetPosition() : GetTransform().GetPosition();
}
