#include "platform/animation/Animator.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {

namespace {

// Compares component by component, so q and -q count as different although they are the same
// rotation; that costs one needless write and never a missed one.
bool SamePose(const Transform& t, const BonePose& p) {
    // Setting a rotation normalizes it, so compare with a hair of slack.
    constexpr float Eps = 1e-6f;
    const glm::vec3 dp = glm::abs(t.GetLocalPosition() - p.position);
    const glm::quat& r = t.GetLocalRotation();
    return dp.x < Eps && dp.y < Eps && dp.z < Eps && std::fabs(r.x - p.rotation.x) < Eps &&
           std::fabs(r.y - p.rotation.y) < Eps && std::fabs(r.z - p.rotation.z) < Eps &&
           std::fabs(r.w - p.rotation.w) < Eps;
}

// Three parallel arrays that only grow. They are resized, not merely reserved, because the caller
// writes by index; entries past the number it filled are leftovers from earlier use.
struct WriteBatch {
    std::vector<Transform*> transforms;
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    void Reserve(std::size_t n) {
        if (transforms.size() >= n) return;
        transforms.resize(n);
        positions.resize(n);
        rotations.resize(n);
    }
};

// The last few samplings of a clip at a moment, one pose per curve (only the
// channels the curve has). The figures of a crowd that began a clip together
// (a level's standing crowd) stand at the same moment of it and share one: a
// sampling depends on the clip and the moment alone (a cursor only spares the
// key search). Within a frame, a sampling that was shared stays while figures
// of its own come by, and one nobody took gives way first, so a crowd's clip
// is not pushed out by the figures that each stand at a moment of their own.
// Plain arrays, so that a miss (most figures of a scattered crowd) costs
// little more than the sampling it does anyway.
struct ClipSamples {
    static constexpr std::size_t Kept = 4;
    static constexpr std::size_t MaxCurves = 32;  // a clip with more is not shared
    struct Sample {
        std::uint64_t clip = 0;     // its serial; 0 for none
        std::uint32_t seconds = 0;  // the moment's bits
        std::uint32_t taken = 0;    // times taken this frame
        BonePose poses[MaxCurves];
    };
    int frame = -1;
    Sample samples[Kept];

    // The sampling of `clip` at the moment `bits` when one is kept, else
    // null with `free` set to where the caller's own may be kept.
    const Sample* Find(std::uint64_t clip, std::uint32_t bits, Sample*& free) {
        if (const int now = Time::FrameCount(); now != frame) {
            frame = now;  // last frame's counts say nothing of this one's crowd
            for (Sample& s : samples) s.taken = 0;
        }
        Sample* least = &samples[0];
        for (Sample& s : samples) {
            if (s.clip == clip && s.seconds == bits) {
                ++s.taken;
                return &s;
            }
            if (s.taken < least->taken) least = &s;
        }
        free = least;
        return nullptr;
    }
};

}  // namespace

// The arithmetic is unsigned so that overflow wraps, and each char goes through uint8 so the hash
// is the same whether char is signed or not.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// --- binding

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    // Values are rebuilt in the order of the controller's Parameters(), so an index from
    // FindParameter fits both lists. Bools and triggers start at 0 or 1.
    _parameters.clear();
    if (_controller) {
        for (const AnimatorParameter& p : _controller->Parameters()) {
            _parameters.push_back({p.type == AnimatorParameterType::Float ? p.defaultFloat
                                                                          : (p.defaultBool ? 1.0f : 0.0f)});
        }
        StartState(_controller->DefaultState(), 0.0f);
    } else {
        _state = -1;
    }
    _fadeDuration = 0.0f;
    // Pending events point into the old controller's clips. Emptying the list also ends a
    // DispatchEvents loop that is running when a handler swaps controllers.
    _firedEvents.clear();
    // The slot count and names come from the controller, so existing bindings no longer fit. An
    // animator not yet bound waits until its first use.
    if (_bound) Rebind();
}

void Animator::EnsureBound() {
    if (!_bound) Rebind();
}

void Animator::Rebind() {
    _posed = false;
    _poseBehind = false;
    _bound = true;
    const std::size_t slots = _controller ? _controller->BoneNames().size() : HumanBoneCount;
    auto nameOf = [&](std::size_t i) -> std::string_view {
        return _controller ? std::string_view(_controller->BoneNames()[i]) : HumanBoneNames[i];
    };
    _bones.assign(slots, Bone{});
    _boneExtras.assign(slots, BoneExtra{});
    // One walk of the hierarchy below us; the first object of each name wins.
    std::vector<Transform*> stack;
    Transform& self = GetTransform();
    for (int i = self.ChildCount() - 1; i >= 0; --i) stack.push_back(self.GetChild(i));
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        const std::string& name = t->GetGameObject().GetName();
        for (std::size_t s = 0; s < slots; ++s) {
            if (!_bones[s].transform && nameOf(s) == name) {
                _boneExtras[s].object = Ref<GameObject>(t->GetGameObject());
                _bones[s].transform = t;
                _bones[s].bind = {t->GetLocalPosition(), t->GetLocalRotation()};
                break;
            }
        }
        for (int i = t->ChildCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    }
    for (std::size_t s = 0; s < slots; ++s) _bones[s].pose = _boneExtras[s].fadeFrom = _bones[s].bind;
    // Every bone was found below us just now.
    _hipsObject = _bones[0].transform ? &_bones[0].transform->GetGameObject() : nullptr;
    _bonesCheckedMark = GetGameObject().DescendantLossMark();
    _strayBones = false;
    _cursors.assign(_controller ? _controller->CursorCount() : 0, 0);
    _firedEvents.reserve(4);
}

Transform* FindBone(Transform& root, std::string_view name) {
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->GetGameObject().GetName() == name) return t;
        for (int i = t->ChildCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    }
    return nullptr;
}

const std::vector<std::shared_ptr<const AnimationClip>>& Animator::GetAnimationClips() const {
    // A static empty list gives the returned reference something that outlives the call when there
    // is no controller.
    static const std::vector<std::shared_ptr<const AnimationClip>> none;
    return _controller ? _controller->Clips() : none;
}

Transform* Animator::GetBoneTransform(HumanBone bone) {
    EnsureBound();
    const auto i = static_cast<std::size_t>(bone);
    // The handle is tested rather than the pointer, because the pointer of a destroyed bone is
    // cleared only at the next WritePose.
    if (i >= _bones.size() || !_boneExtras[i].object) return nullptr;
    return _bones[i].transform;
}

// --- parameters

int Animator::ParameterIndex(std::string_view name) const { return _controller ? _controller->FindParameter(name) : -1; }
int Animator::ParameterIndex(int hash) const { return _controller ? _controller->FindParameter(hash) : -1; }

void Animator::SetValue(int index, float value, AnimatorParameterType type) {
    // ParameterIndex gives -1 without a controller, so the index test must come first: it keeps
    // `_controller` from being dereferenced when null.
    if (index < 0 || _controller->Parameters()[static_cast<std::size_t>(index)].type != type) return;
    _parameters[static_cast<std::size_t>(index)].value = value;
}

float Animator::Value(int index, AnimatorParameterType type) const {
    if (index < 0 || _controller->Parameters()[static_cast<std::size_t>(index)].type != type) return 0.0f;
    return _parameters[static_cast<std::size_t>(index)].value;
}

void Animator::SetFloat(std::string_view name, float value) { SetValue(ParameterIndex(name), value, AnimatorParameterType::Float); }
void Animator::SetFloat(int hash, float value) { SetValue(ParameterIndex(hash), value, AnimatorParameterType::Float); }
float Animator::GetFloat(std::string_view name) const { return Value(ParameterIndex(name), AnimatorParameterType::Float); }
float Animator::GetFloat(int hash) const { return Value(ParameterIndex(hash), AnimatorParameterType::Float); }
void Animator::SetBool(std::string_view name, bool value) { SetValue(ParameterIndex(name), value ? 1.0f : 0.0f, AnimatorParameterType::Bool); }
void Animator::SetBool(int hash, bool value) { SetValue(ParameterIndex(hash), value ? 1.0f : 0.0f, AnimatorParameterType::Bool); }
bool Animator::GetBool(std::string_view name) const { return Value(ParameterIndex(name), AnimatorParameterType::Bool) != 0.0f; }
bool Animator::GetBool(int hash) const { return Value(ParameterIndex(hash), AnimatorParameterType::Bool) != 0.0f; }
void Animator::SetTrigger(std::string_view name) { SetValue(ParameterIndex(name), 1.0f, AnimatorParameterType::Trigger); }
void Animator::SetTrigger(int hash) { SetValue(ParameterIndex(hash), 1.0f, AnimatorParameterType::Trigger); }
void Animator::ResetTrigger(std::string_view name) { SetValue(ParameterIndex(name), 0.0f, AnimatorParameterType::Trigger); }
void Animator::ResetTrigger(int hash) { SetValue(ParameterIndex(hash), 0.0f, AnimatorParameterType::Trigger); }
bool Animator::GetTrigger(std::string_view name) const {
    return Value(ParameterIndex(name), AnimatorParameterType::Trigger) != 0.0f;
}

// --- playback

void Animator::StartState(int state, float normalizedTime) {
    // Needs a controller and a valid state index. A looping clip keeps its time below 1, so a
    // start at 1 becomes 0, while a clip that does not loop stays at 1 and holds its last pose.
    // The fade is left to the caller, which must set or clear it.
    _state = state;
    _time = std::clamp(normalizedTime, 0.0f, 1.0f);
    if (_time >= 1.0f && _controller->States()[static_cast<std::size_t>(state)].clip->IsLooping()) _time = 0.0f;
    _loops = 0;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    const int index = _controller ? _controller->FindState(state) : -1;
    if (index < 0) return false;
    EnsureBound();
    StartState(index, normalizedTime);
    _fadeDuration = 0.0f;
    return true;
}

bool Animator::CrossFade(std::string_view state, float duration, float normalizedTime) {
    // A duration of 0 means "not fading" throughout this class, so an instant fade is handled as a
    // plain jump.
    if (duration <= 0.0f) return Play(state, normalizedTime);
    const int index = _controller ? _controller->FindState(state) : -1;
    if (index < 0) return false;
    StartFade(index, duration, normalizedTime);
    return true;
}

void Animator::StartFade(int state, float duration, float normalizedTime) {
    EnsureBound();
    CatchUpPose();
    // Fade from where the bones stand now, whatever put them there (a clip,
    // another fade, the ragdoll or a tween).
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        const Bone& b = _bones[i];
        _boneExtras[i].fadeFrom =
            _boneExtras[i].object ? BonePose{b.transform->GetLocalPosition(), b.transform->GetLocalRotation()} : b.bind;
    }
    StartState(state, normalizedTime);
    _fadeDuration = duration;
    _fadeElapsed = 0.0f;
}

std::string_view Animator::GetCurrentStateName() const {
    if (!_controller || _state < 0) return {};
    return _controller->States()[static_cast<std::size_t>(_state)].name;
}

float Animator::GetTransitionWeight() const {
    return _fadeDuration > 0.0f ? std::min(1.0f, _fadeElapsed / _fadeDuration) : 1.0f;
}

// --- the frame

void Animator::OnEnable() {
    // The flag is set by OnDisable, so the first enable does not throw away a state chosen
    // beforehand with Play.
    if (!_restartOnEnable) return;
    _restartOnEnable = false;
    if (_controller) StartState(_controller->DefaultState(), 0.0f);
    _fadeDuration = 0.0f;
}

void Animator::OnDisable() {
    // Whatever takes the bones over (the ragdoll) starts from the current pose.
    CatchUpPose();
    _restartOnEnable = true;
}

void Animator::LateUpdate() { Evaluate(Time::DeltaTime()); }

void Animator::Evaluate(float deltaTime) {
    if (!IsActiveAndEnabled()) return;
    EnsureBound();
    if (!_controller || _state < 0) return;
    float previousTotal = 0.0f, currentTotal = 0.0f;
    AdvanceState(deltaTime, previousTotal, currentTotal);
    // The fade moves before transitions are tried, so a fade begun by a transition is first
    // written at weight 0 and the bones hold still for that frame. One begun by CrossFade before
    // this call already gets this frame's deltaTime.
    if (_fadeDuration > 0.0f) {
        _fadeElapsed += deltaTime;
        if (_fadeElapsed >= _fadeDuration) _fadeDuration = 0.0f;
    }
    TryTransitions(previousTotal, currentTotal);
    WritePose();
    if (!_firedEvents.empty()) DispatchEvents();
}

void Animator::AdvanceState(float deltaTime, float& previousTotal, float& currentTotal) {
    const AnimatorState& s = _controller->States()[static_cast<std::size_t>(_state)];
    const AnimationClip& clip = *s.clip;
    float speed = s.speed;
    // A negative speed parameter counts as 0, so it pauses the clip instead of running it
    // backwards.
    if (s.speedParameter >= 0) speed *= std::max(0.0f, _parameters[static_cast<std::size_t>(s.speedParameter)].value);
    // Totals count cycles since the state started: 2 loops and a time of 0.25 give 2.25.
    // TryTransition compares exit times with them.
    previousTotal = static_cast<float>(_loops) + _time;
    const float delta = deltaTime * speed / clip.Length();
    // Written as a negation so that a NaN also ends up here, along with zero and negative steps.
    // Time stands still and no event is collected.
    if (!(delta > 0.0f)) {
        currentTotal = previousTotal;
        return;
    }
    const float length = clip.Length();
    const bool hasEvents = !clip.Events().empty();
    if (!clip.IsLooping()) {
        // Once the time has reached 1 nothing more is collected, so events at the very end fire
        // once and not on every frame the last pose is held.
        if (_time < 1.0f) {
            const float to = std::min(1.0f, _time + delta);
            if (hasEvents) CollectEvents(clip, _time * length, to >= 1.0f ? length : to * length);
            _time = to;
        }
        currentTotal = _time;
        return;
    }
    float raw = _time + delta;
    float from = _time;
    // A frame longer than a few cycles skips the events of the cycles between.
    if (raw >= 4.0f) {
        // With raw = 6.3, `_loops` gains 5 and raw drops to 1.3; the loop below then adds the
        // sixth cycle and leaves 0.3. What remains fires the rest of the starting cycle and the
        // beginning of the last one.
        _loops += static_cast<int>(raw) - 1;
        raw -= std::floor(raw) - 1.0f;
    }
    // From 0.75 with a step of 0.5, raw is 1.25: this collects 0.75 to the end, then the call
    // after the loop collects 0 to 0.25.
    while (raw >= 1.0f) {
        if (hasEvents) CollectEvents(clip, from * length, length);
        from = 0.0f;
        raw -= 1.0f;
        ++_loops;
    }
    if (hasEvents) CollectEvents(clip, from * length, raw * length);
    _time = raw;
    currentTotal = static_cast<float>(_loops) + _time;
}

void Animator::CollectEvents(const AnimationClip& clip, float from, float to) {
    // [from, to), and the clip's end itself when `to` reaches it.
    const bool toEnd = to >= clip.Length();
    // Relies on the events being sorted by time, which lets it stop at the first one out of range.
    // With length 2, a step from 1.5 to 1.8 leaves an event at 1.8 for the next step, which starts
    // there; a step to 2 includes an event at 2.
    for (const AnimationEvent& e : clip.Events()) {
        if (e.time < from) continue;
        if (e.time < to || (toEnd && e.time <= to)) {
            _firedEvents.push_back(&e);
        } else {
            break;
        }
    }
}

// All conditions must hold, and an empty list holds, so a transition with just an exit time needs
// nothing else. Equals and NotEquals compare floats exactly.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const float v = _parameters[static_cast<std::size_t>(c.parameter)].value;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
        case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
        case AnimatorConditionMode::NotEquals: ok = v != c.threshold; break;
        case AnimatorConditionMode::True: ok = v != 0.0f; break;
        case AnimatorConditionMode::False: ok = v == 0.0f; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransitions(float previousTotal, float currentTotal) {
    const auto& all = _controller->Transitions();
    for (int index : _controller->AnyStateTransitions()) {
        // Without this skip, an "Any" transition whose conditions stay true would restart its own
        // target every frame.
        if (all[static_cast<std::size_t>(index)].to == _state) continue;
        if (TryTransition(index, previousTotal, currentTotal)) return true;
    }
    for (int index : _controller->States()[static_cast<std::size_t>(_state)].transitions) {
        // Must return as soon as one is taken: `_state` has changed by then, and the list being
        // walked belongs to the old state. So at most one transition happens per evaluation.
        if (TryTransition(index, previousTotal, currentTotal)) return true;
    }
    return false;
}

bool Animator::TryTransition(int index, float previousTotal, float currentTotal) {
    const AnimatorTransition& t = _controller->Transitions()[static_cast<std::size_t>(index)];
    if (t.hasExitTime) {
        const bool looping = _controller->States()[static_cast<std::size_t>(_state)].clip->IsLooping();
        if (!looping) {
            // Past the exit time counts on every later frame too.
            if (currentTotal < std::min(t.exitTime, 1.0f)) return false;
        } else {
            // Looping: the moments exitTime, exitTime + 1, ... crossed this frame.
            const float next = previousTotal < t.exitTime ? t.exitTime
                                                          : t.exitTime + std::floor(previousTotal - t.exitTime) + 1.0f;
            // `next` is the first exit moment after previousTotal. With exitTime 0.75 and a frame
            // from 1.5 to 1.8 it is 1.75, which is crossed; starting exactly at 0.75 it is also
            // 1.75, so one moment never counts twice. An exitTime of 0 first counts at 1, the end
            // of the first cycle. If the conditions fail on the crossing frame, the transition
            // waits a whole cycle.
            if (!(previousTotal < next && next <= currentTotal)) return false;
        }
    }
    if (!ConditionsHold(t)) return false;
    // Triggers are used up only now that every test has passed, so a transition that fails leaves
    // them set for another one or a later frame.
    for (const AnimatorCondition& c : t.conditions) {
        if (_controller->Parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
            _parameters[static_cast<std::size_t>(c.parameter)].value = 0.0f;
        }
    }
    if (t.duration > 0.0f) {
        StartFade(t.to, t.duration, t.offset);
    } else {
        StartState(t.to, t.offset);
        _fadeDuration = 0.0f;
    }
    return true;
}

bool Animator::OutOfSight() const {
    const auto last = static_cast<std::uint16_t>(Time::FrameCount() - 1);
    bool looked = false;
    for (const Bone& b : _bones) {
        if (!b.transform || !b.transform->WasGatheredIn(last)) continue;
        if (b.transform->WasDrawn()) return false;
        looked = true;
    }
    return looked;  // nothing gathered (no drawing, as headless): posed as ever
}

void Animator::CatchUpPose() {
    if (_poseBehind && _controller && _state >= 0) WritePose(true);
}

void Animator::WritePose(bool always) {
    if (_bones.empty()) return;
    // A handle per bone per frame is a cache miss per bone, which a crowd of
    // figures cannot afford: they are tested only when a bone may have gone.
    // Only a destruction frees a bone, so nothing is read of our object
    // either while nothing anywhere was destroyed.
    if (const std::uint64_t destroyed = Engine::Current().DestructionCount(); destroyed != _bonesCheckedAt) {
        _bonesCheckedAt = destroyed;
        if (_strayBones || GetGameObject().DescendantLossMark() != _bonesCheckedMark) CheckBones();
    }
    // Hidden figure (its hips inside an inactive object): keep time, skip the pose.
    if (_bones[0].transform && !_hipsObject->IsActiveInHierarchy()) return;  // both go with the hips
    if (!always && _posed && OutOfSight()) {
        _poseBehind = true;
        return;
    }
    _posed = true;
    _poseBehind = false;
    const AnimatorState& s = _controller->States()[static_cast<std::size_t>(_state)];
    const AnimationClip& clip = *s.clip;
    for (Bone& b : _bones) b.pose = b.bind;
    const float seconds = clip.IsLooping() ? _time * clip.Length() : std::min(_time, 1.0f) * clip.Length();
    const std::size_t curves = clip.Curves().size();
    std::uint16_t* cursor = _cursors.data() + s.cursorOffset;
    thread_local ClipSamples kept;
    // The web toolchain's library has no std::bit_cast yet.
    std::uint32_t bits;
    std::memcpy(&bits, &seconds, sizeof bits);
    ClipSamples::Sample* keep = nullptr;
    if (curves > ClipSamples::MaxCurves) {
        for (std::size_t c = 0; c < curves; ++c)
            clip.SampleCurve(c, seconds, _bones[static_cast<std::size_t>(s.curveSlots[c])].pose, cursor + 2 * c);
    } else {
        const ClipSamples::Sample* shared = kept.Find(clip.Serial(), bits, keep);
        if (!shared) {
            // Sampled into the kept place, then taken like a shared one (read
            // back only once every curve is written, which the processor
            // does not stall on). A channel a curve lacks is never taken.
            keep->clip = clip.Serial();
            keep->seconds = bits;
            keep->taken = 0;
            for (std::size_t c = 0; c < curves; ++c) clip.SampleCurve(c, seconds, keep->poses[c], cursor + 2 * c);
            shared = keep;
        }
        const std::uint8_t* channels = clip.CurveChannels().data();
        for (std::size_t c = 0; c < curves; ++c) {
            BonePose& pose = _bones[static_cast<std::size_t>(s.curveSlots[c])].pose;
            if (channels[c] & AnimationClip::PositionChannel) pose.position = shared->poses[c].position;
            if (channels[c] & AnimationClip::RotationChannel) pose.rotation = shared->poses[c].rotation;
        }
    }
    if (_fadeDuration > 0.0f) {
        const float w = std::min(1.0f, _fadeElapsed / _fadeDuration);
        for (std::size_t i = 0; i < _bones.size(); ++i) {
            BonePose& pose = _bones[i].pose;
            const BonePose& from = _boneExtras[i].fadeFrom;
            pose.position = glm::mix(from.position, pose.position, w);
            pose.rotation = glm::slerp(from.rotation, pose.rotation, w);
        }
    }
    // Only bones that move are written, in one batch that invalidates each
    // subtree once. The batch is gathered in scratch shared by every
    // animator, so a crowd's per-frame memory is just its bones and poses.
    thread_local WriteBatch batch;
    batch.Reserve(_bones.size());
    std::size_t moved = 0;
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        Bone& b = _bones[i];
        if (!b.transform || SamePose(*b.transform, b.pose)) continue;  // handles checked above
        batch.transforms[moved] = b.transform;
        batch.positions[moved] = b.pose.position;
        batch.rotations[moved] = b.pose.rotation;
        ++moved;
    }
    if (moved) Transform::SetLocalPoses(batch.transforms.data(), batch.positions.data(), batch.rotations.data(), moved);
}

void Animator::CheckBones() {
    // A destroyed bone is dropped for good; one moved elsewhere is still ours
    // to pose, but our mark no longer hears of its loss.
    _bonesCheckedMark = GetGameObject().DescendantLossMark();
    _bonesCheckedAt = Engine::Current().DestructionCount();
    _strayBones = false;
    const Transform& self = GetTransform();
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (!_boneExtras[i].object) {
            _bones[i].transform = nullptr;
        } else if (!_bones[i].transform->IsChildOf(self)) {
            _strayBones = true;
        }
    }
}

// Works by bone name instead of the controller's curve slots, so any clip can be applied. State
// time, fade and cursors stay untouched, and no events fire.
void Animator::SampleClip(const AnimationClip& clip, float time) {
    EnsureBound();
    const float seconds = clip.ClipTime(time);
    for (std::size_t c = 0; c < clip.Curves().size(); ++c) {
        const std::string& bone = clip.Curves()[c].bone;
        Transform* t = nullptr;
        for (std::size_t s = 0; s < _bones.size() && !t; ++s) {
            const std::string_view name = _controller ? std::string_view(_controller->BoneNames()[s]) : HumanBoneNames[s];
            if (name == bone && _boneExtras[s].object) t = _bones[s].transform;
        }
        // A bone without a live slot is searched for below the animator, child by child, until one
        // is found.
        for (int i = 0; !t && i < GetTransform().ChildCount(); ++i) t = FindBone(*GetTransform().GetChild(i), bone);
        if (!t) continue;
        // Starting from the current local pose leaves a channel the clip lacks as it is, whereas
        // WritePose returns it to bind.
        BonePose pose{t->GetLocalPosition(), t->GetLocalRotation()};
        clip.SampleCurve(c, seconds, pose);
        t->SetLocalPositionAndRotation(pose.position, pose.rotation);
    }
}

// --- events

Subscription Animator::RegisterAnimationEvent(std::string name, std::function<void()> handler) {
    for (auto& entry : _eventHandlers) {
        if (entry->name == name) return entry->handlers.Subscribe(std::move(handler));
    }
    // Entries are held by pointer so that a handler which registers a new name while its event is
    // being raised can grow this list without moving that event.
    _eventHandlers.push_back(std::make_unique<EventHandlers>());
    _eventHandlers.back()->name = std::move(name);
    return _eventHandlers.back()->handlers.Subscribe(std::move(handler));
}

Subscription Animator::RegisterAnimationEvent(std::string name, Component& owner, std::function<void()> handler) {
    return RegisterAnimationEvent(std::move(name), [life = Ref<Component>(owner), handler = std::move(handler)] {
        if (life) handler();
    });
}

void Animator::UnregisterAnimationEvent(std::string_view name, Subscription subscription) {
    for (auto& entry : _eventHandlers) {
        if (entry->name == name) entry->handlers.Unsubscribe(subscription);
    }
}

std::unordered_map<std::string, std::vector<Animator::TypeHandler>>& Animator::TypeHandlers() {
    // One table for all animators, created on first call, so registration works even during static
    // initialization.
    static std::unordered_map<std::string, std::vector<TypeHandler>> handlers;
    return handlers;
}

void Animator::DispatchEvents() {
    // Handlers may swap the controller; keep the clips (and so the events) alive.
    const auto keep = _controller;
    const auto& typeHandlers = TypeHandlers();
    std::size_t count = _firedEvents.size();
    for (std::size_t i = 0; i < count; ++i) {
        const AnimationEvent* e = _firedEvents[i];
        for (std::size_t h = 0; h < _eventHandlers.size(); ++h) {
            if (_eventHandlers[h]->name == e->name) _eventHandlers[h]->handlers.Raise();
        }
        if (auto it = typeHandlers.find(e->name); it != typeHandlers.end()) {
            // By life token: a handler may destroy components (deferred) or add new ones.
            // One list for every animator keeps its room between events (most
            // figures see one event in their life); taken out while in use, in
            // case a handler makes an animator dispatch again.
            thread_local std::vector<std::shared_ptr<LifeToken>> kept;
            std::vector<std::shared_ptr<LifeToken>> receivers = std::move(kept);
            receivers.clear();
            for (const auto& c : GetGameObject().GetAllComponents()) {
                if (!c->IsDestroyRequested()) receivers.push_back(c->GetLifeToken());
            }
            for (const auto& life : receivers) {
                for (std::size_t h = 0; h < it->second.size(); ++h) {
                    if (!life->object) break;
                    it->second[h].call(static_cast<Component&>(*life->object));
                }
            }
            receivers.clear();
            if (receivers.capacity() > kept.capacity()) kept = std::move(receivers);
        }
        count = std::min(count, _firedEvents.size());
    }
    _firedEvents.clear();
}

}  // namespace platform
