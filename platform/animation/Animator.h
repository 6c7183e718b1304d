#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanBone.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SlabAllocator.h"

namespace platform {

class Transform;

// Plays an AnimatorController on the bones below its object: ordinary child
// objects found by name (HumanBone names and any other bone a clip animates).
//
// Each frame, in LateUpdate (after Update, routines and tweens, so parameters
// set there count this frame):
//   1. the current state's time advances by deltaTime x speed (x its speed
//      parameter); events whose time that crosses are collected;
//   2. a running cross-fade moves on;
//   3. transitions are checked ("Any" first, then the state's own, in data
//      order); the first that holds starts a cross-fade and uses up its triggers;
//   4. the pose is written: every bone slot gets the clip's channels, or its
//      bind pose where the clip has none, faded from where the bones stood
//      when the fade began; bones already there are not touched;
//   5. the collected events call their handlers (see RegisterAnimationEvent).
// Bones whose first bone (the hips) is inside an inactive object are not
// written, but time, transitions and events go on, so a hidden figure still
// ends its clips. A disabled animator does nothing at all and leaves the bones
// to whoever owns them then (the ragdoll, a blend tween); enabling it again
// starts over in the default state (parameters are kept).
//
// Event handlers come in two kinds, both called for every event of that name:
// handlers registered on this animator (RegisterAnimationEvent, any callable),
// then methods registered for a component type (RegisterEventHandler<T>),
// called on each live component of that type on the animator's own object,
// much like a message sent to the figure.
//
// Events fire once per crossing: a state that plays from a to b fires the
// events at a <= t < b, and on reaching the end of a clip that does not loop
// also those exactly at its end; a looping clip fires its end-events as it
// wraps. Play restarts a state, so its events fire again.
class Animator : public Component {
public:
    static int StringToHash(std::string_view name);

    // The bones are found by name on first use (or again after a new
    // controller); their local poses at that moment are their bind pose.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* GetController() const { return _controller.get(); }
    // Finds the bones again and takes their current local poses as bind pose.
    void Rebind();

    // --- parameters (unknown names and mismatched kinds are ignored; reads give 0 / false)
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    bool GetTrigger(std::string_view name) const;

    // --- playback
    // Jumps to a state at a normalized time (0: its start), ending any
    // cross-fade; the next evaluation plays on from there. False for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    // Fades from where the bones are now into a state over `duration` seconds.
    bool CrossFade(std::string_view state, float duration, float normalizedTime = 0.0f);
    std::string_view GetCurrentStateName() const;
    bool IsCurrentState(std::string_view state) const { return GetCurrentStateName() == state; }
    // 0..1 through the clip (a looping state wraps back to 0 each cycle).
    float GetCurrentStateNormalizedTime() const { return _time; }
    bool IsInTransition() const { return _fadeDuration > 0.0f; }
    // Weight of the current state during a cross-fade (1 when not fading).
    float GetTransitionWeight() const;

    // The distinct clips of the controller (empty without one).
    const std::vector<std::shared_ptr<const AnimationClip>>& GetAnimationClips() const;

    // --- bones
    Transform* GetBoneTransform(HumanBone bone);
    Transform* GetHipsBone() { return GetBoneTransform(HumanBone::Hips); }
    // Poses the bones the clip animates as at `time` seconds (wrapped or
    // clamped like playback), at once, whether or not the animator is enabled.
    void SampleClip(const AnimationClip& clip, float time);

    // --- events
    // Calls `handler` whenever a clip's event of that name fires. With an
    // owner, the handler is skipped once the owner is destroyed, so it may
    // safely capture the owner. Handlers run after the pose is written and may
    // Play, disable or destroy (deferred) as they like.
    Subscription RegisterAnimationEvent(std::string name, std::function<void()> handler);
    Subscription RegisterAnimationEvent(std::string name, Component& owner, std::function<void()> handler);
    void UnregisterAnimationEvent(std::string_view name, Subscription subscription);
    // Makes events named `name` call `method` on the components of type T of
    // any animator's object (registering the same pair twice calls it once).
    template <class T>
    static void RegisterEventHandler(const std::string& name, void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>, "event handlers are component methods");
        auto& list = TypeHandlers()[name];
        for (const TypeHandler& h : list) {
            if (h.key == MethodKey<T>(method)) return;
        }
        list.push_back({MethodKey<T>(method), [method](Component& c) {
                            if (auto* t = dynamic_cast<T*>(&c)) (t->*method)();
                        }});
    }

    // One frame of the steps above; LateUpdate calls it with the frame's
    // deltaTime. Does nothing while disabled.
    void Evaluate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct TypeHandler {
        std::string key;  // identifies the (type, method) pair
        std::function<void(Component&)> call;
    };
    static std::unordered_map<std::string, std::vector<TypeHandler>>& TypeHandlers();
    template <class T>
    static std::string MethodKey(void (T::*method)()) {
        std::string key = typeid(T).name();
        key.append(reinterpret_cast<const char*>(&method), sizeof(method));
        return key;
    }

    // What a frame needs of one bone slot, in one cache line; the rest of
    // the slot (BoneExtra, same index) is read only on fades and after a
    // destruction. A crowd of animators then costs little memory per figure
    // besides its bones.
    struct Bone {
        Transform* transform = nullptr;  // valid while the extra's `object` is
        BonePose bind;                   // its local pose when bound
        BonePose pose;                   // this frame's pose, being built
    };
    struct BoneExtra {
        Ref<GameObject> object;
        BonePose fadeFrom;  // where a cross-fade started
    };
    struct Parameter {
        float value = 0.0f;  // floats; bools and triggers as 0 or 1
    };
    struct EventHandlers {
        std::string name;
        Event<> handlers;
    };

    void EnsureBound();
    int ParameterIndex(std::string_view name) const;
    int ParameterIndex(int hash) const;
    void SetValue(int index, float value, AnimatorParameterType type);
    float Value(int index, AnimatorParameterType type) const;
    void StartState(int state, float normalizedTime);
    void StartFade(int state, float duration, float normalizedTime);
    void AdvanceState(float deltaTime, float& previousTotal, float& currentTotal);
    void CollectEvents(const AnimationClip& clip, float fromSeconds, float toSeconds);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool TryTransitions(float previousTotal, float currentTotal);
    bool TryTransition(int index, float previousTotal, float currentTotal);
    // Writes this frame's pose to the bones. Unless `always`, a figure whose
    // renderers were all looked at and left out of the last render frame is
    // left standing as it is (time, transitions and events go on); its pose
    // is written when it is drawn again, or before anything takes over its
    // bones from where they stand (a cross-fade, the ragdoll).
    void WritePose(bool always = false);
    void CheckBones();
    bool OutOfSight() const;
    void CatchUpPose();
    void DispatchEvents();

    std::shared_ptr<const AnimatorController> _controller;
    bool _bound = false;
    // The bones' handles are tested again only after a destruction, and then
    // only when something below our object was lost since (its
    // DescendantLossMark moved) or some bone was moved out from under it.
    std::uint32_t _bonesCheckedMark = 0;
    std::uint64_t _bonesCheckedAt = 0;  // Engine::DestructionCount() when last looked at
    bool _strayBones = false;           // some live bone is no longer below our object
    // The first bone's object, read every frame while that bone lives: kept
    // here, so that its flag is not reached through the bone's transform
    // (one cache miss less).
    GameObject* _hipsObject = nullptr;
    std::vector<Bone, SmallAllocator<Bone>> _bones;  // one per controller bone slot (humanoid bones only without a controller)
    std::vector<BoneExtra, SmallAllocator<BoneExtra>> _boneExtras;  // one per slot too
    std::vector<std::uint16_t, SmallAllocator<std::uint16_t>> _cursors;
    std::vector<Parameter, SmallAllocator<Parameter>> _parameters;

    int _state = -1;
    float _time = 0.0f;  // normalized time of the current state, 0..1
    int _loops = 0;      // full cycles of a looping state since it started
    float _fadeDuration = 0.0f;  // > 0 while cross-fading
    float _fadeElapsed = 0.0f;

    bool _restartOnEnable = false;  // set while disabled
    bool _posed = false;            // a pose has been written since binding
    bool _poseBehind = false;       // the bones stand in an older pose than the state's
    std::vector<const AnimationEvent*> _firedEvents;
    std::vector<std::unique_ptr<EventHandlers>> _eventHandlers;
};

// The transform named `name` at or below `root` (root included), depth first;
// null when there is none.
Transform* FindBone(Transform& root, std::string_view name);

}  // namespace platform
