#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
const std::vector<AnimationClip> kNoClips;
}

Animator::Animator() = default;
Animator::~Animator() = default;

std::unordered_map<std::string, std::vector<Animator::Handler>>& Animator::Handlers() {
    static std::unordered_map<std::string, std::vector<Handler>> handlers;
    return handlers;
}

void Animator::Awake() { _system = &AnimationSystem::Get(); }

void Animator::OnEnable() {
    _system->Add(*this);
    if (_controller) EnterState(_controller->DefaultState());
    _fromState = -1;
}

void Animator::OnDisable() { _system->Remove(*this); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _bound = false;
    _values.clear();
    if (!_controller) {
        _state = -1;
        return;
    }
    for (const auto& p : _controller->Parameters()) _values.push_back(p.defaultValue);
    std::size_t n = _controller->Bones().size();
    _posA.assign(n, glm::vec3(0.0f));
    _posB.assign(n, glm::vec3(0.0f));
    _rotA.assign(n, glm::quat(1, 0, 0, 0));
    _rotB.assign(n, glm::quat(1, 0, 0, 0));
    _hasA.assign(n, 0);
    _hasB.assign(n, 0);
    EnterState(_controller->DefaultState());
    _fromState = -1;
}

const std::vector<AnimationClip>& Animator::GetAnimationClips() const {
    return _controller ? _controller->Clips() : kNoClips;
}

void Animator::SetFloat(const std::string& name, float value) {
    int i = _controller ? _controller->FindParameter(name) : -1;
    if (i >= 0) _values[std::size_t(i)] = value;
}

float Animator::GetFloat(const std::string& name) const {
    int i = _controller ? _controller->FindParameter(name) : -1;
    return i >= 0 ? _values[std::size_t(i)] : 0.0f;
}

void Animator::SetBool(const std::string& name, bool value) { SetFloat(name, value ? 1.0f : 0.0f); }
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0.0f; }
void Animator::SetTrigger(const std::string& name) { SetFloat(name, 1.0f); }
void Animator::ResetTrigger(const std::string& name) { SetFloat(name, 0.0f); }

void Animator::Play(const std::string& state) {
    int s = _controller ? _controller->FindState(state) : -1;
    if (s < 0) return;
    EnterState(s);
    _fromState = -1;
}

std::string Animator::GetCurrentStateName() const {
    return (_controller && _state >= 0) ? _controller->States()[std::size_t(_state)].name : std::string();
}

Transform* Animator::GetHipsBone() { return FindBone(GetTransform(), _hipsName); }

void Animator::EnterState(int state) {
    _state = state;
    _time = 0.0f;
}

void Animator::Bind() {
    _bones.clear();
    for (const std::string& name : _controller->Bones()) _bones.push_back(FindBone(GetTransform(), name));
    _bound = true;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (const auto& c : t.conditions) {
        float v = ParameterValue(c.parameter);
        switch (c.mode) {
            case AnimatorController::ConditionMode::If: if (v == 0.0f) return false; break;
            case AnimatorController::ConditionMode::IfNot: if (v != 0.0f) return false; break;
            case AnimatorController::ConditionMode::Greater: if (!(v > c.threshold)) return false; break;
            case AnimatorController::ConditionMode::Less: if (!(v < c.threshold)) return false; break;
        }
    }
    return true;
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool /*wrapped*/) {
    const auto& events = clip.GetEvents();
    if (events.empty() || to <= from) return;
    auto life = GetLifeToken();
    float length = clip.GetLength();
    auto fire = [&](const AnimationEvent& e) {
        auto it = Handlers().find(e.function);
        bool handled = false;
        GameObject& go = GetGameObject();
        for (std::size_t i = 0; i < go.GetAllComponents().size() && it != Handlers().end(); ++i) {
            Component& c = *go.GetAllComponents()[i];
            if (c.IsDestroyRequested()) continue;
            for (const Handler& h : it->second) {
                if (h(c)) {
                    handled = true;
                    break;
                }
            }
            if (!life->object) return;
        }
        if (!handled) Log::Warning("Animation event \"" + e.function + "\" of clip \"" + clip.GetName() + "\" has no receiver on " + go.GetName());
    };
    if (!clip.IsLooping()) {
        for (const auto& e : events) {
            bool starts = from == 0.0f && e.time == 0.0f;
            if ((e.time > from || starts) && e.time <= to && e.time <= length) {
                fire(e);
                if (!life->object || !IsActiveAndEnabled()) return;
            }
        }
        return;
    }
    // A loop fires each event once per pass over it.
    long first = long(std::floor(from / length)), last = long(std::floor(to / length));
    for (long cycle = first; cycle <= last; ++cycle) {
        for (const auto& e : events) {
            float at = float(cycle) * length + e.time;
            bool starts = from == 0.0f && at == 0.0f;
            if ((at > from || starts) && at <= to) {
                fire(e);
                if (!life->object || !IsActiveAndEnabled()) return;
            }
        }
    }
}

void Animator::Tick(float dt) {
    if (!_controller || _state < 0) return;
    if (!_bound) Bind();
    const auto& states = _controller->States();
    const auto& clips = _controller->Clips();
    int state = _state;
    const AnimationClip& clip = clips[std::size_t(states[std::size_t(state)].clip)];
    float before = _time;
    _time += dt * states[std::size_t(state)].speed;
    auto life = GetLifeToken();
    FireEvents(clip, before, _time, false);
    if (!life->object || !IsActiveAndEnabled()) return;
    if (_state != state) {  // an event played another state
        Pose();
        return;
    }
    if (_fromState >= 0) {
        _fromTime += dt * states[std::size_t(_fromState)].speed;
        _fade += dt;
        if (_fade >= _fadeLength) _fromState = -1;
    }
    {
        // A transition may cut into a cross-fade: the fade then starts from here.
        float normalized = _time / clip.GetLength();
        for (const auto& t : _controller->Transitions()) {
            if (t.from != _state && !(t.from == -1 && t.to != _state)) continue;
            if (t.exitTime >= 0.0f && normalized < t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            for (const auto& c : t.conditions) {  // triggers are used up
                if (_controller->Parameters()[std::size_t(c.parameter)].type == AnimatorParameterType::Trigger)
                    _values[std::size_t(c.parameter)] = 0.0f;
            }
            if (t.duration > 0.0f) {
                _fromState = _state;
                _fromTime = _time;
                _fade = 0.0f;
                _fadeLength = t.duration;
            }
            EnterState(t.to);
            break;
        }
    }
    Pose();
}

void Animator::SampleState(int state, float time, std::vector<glm::vec3>& pos, std::vector<glm::quat>& rot,
                           std::vector<std::uint8_t>& has) const {
    std::fill(has.begin(), has.end(), 0);
    int clipIndex = _controller->States()[std::size_t(state)].clip;
    const AnimationClip& clip = _controller->Clips()[std::size_t(clipIndex)];
    const std::vector<int>& map = _controller->TrackBones()[std::size_t(clipIndex)];
    for (std::size_t i = 0; i < map.size(); ++i) {
        std::size_t b = std::size_t(map[i]);
        if (clip.SamplePosition(i, time, pos[b])) has[b] |= 1;
        if (clip.SampleRotation(i, time, rot[b])) has[b] |= 2;
    }
}

void Animator::Pose() {
    SampleState(_state, _time, _posB, _rotB, _hasB);
    float w = 1.0f;
    if (_fromState >= 0 && _fadeLength > 0.0f) {
        SampleState(_fromState, _fromTime, _posA, _rotA, _hasA);
        w = std::clamp(_fade / _fadeLength, 0.0f, 1.0f);
    }
    for (std::size_t b = 0; b < _bones.size(); ++b) {
        Transform* bone = _bones[b];
        if (!bone) continue;
        std::uint8_t has = _hasB[b];
        glm::vec3 p = _posB[b];
        glm::quat q = _rotB[b];
        if (w < 1.0f) {
            std::uint8_t from = _hasA[b];
            if ((has & 1) && (from & 1)) p = glm::mix(_posA[b], p, w);
            else if (from & 1) p = _posA[b], has |= 1;
            if ((has & 2) && (from & 2)) q = glm::slerp(_rotA[b], q, w);
            else if (from & 2) q = _rotA[b], has |= 2;
        }
        if ((has & 3) == 3) bone->SetLocalPositionAndRotation(p, q);
        else if (has & 1) bone->SetLocalPosition(p);
        else if (has & 2) bone->SetLocalRotation(q);
    }
}

}  // namespace platform
