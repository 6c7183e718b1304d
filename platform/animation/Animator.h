#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"

namespace platform {

class AnimationSystem;

// Plays an AnimatorController on the bones under its object (found by name).
// Updated once per frame after LateUpdate: the current state advances, its
// events fire, then the first transition whose conditions hold starts a
// cross-fade. While disabled it leaves the bones alone; enabling it starts
// again from the default state (parameters are kept).
//
// Events call handlers registered by name for a component type (see
// RegisterEventHandler) on every component of the animator's object.
class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* GetController() const { return _controller.get(); }
    const std::vector<AnimationClip>& GetAnimationClips() const;

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Jumps to `state` at its start (no cross-fade). Unknown names do nothing.
    void Play(const std::string& state);
    std::string GetCurrentStateName() const;
    float GetCurrentStateTime() const { return _time; }  // seconds into the state
    bool IsInTransition() const { return _fromState >= 0; }

    // The humanoid hips: the bone named "Hips" (or SetHipsBoneName).
    Transform* GetHipsBone();
    void SetHipsBoneName(std::string name) { _hipsName = std::move(name); }

    // Advances by `dt` seconds and poses the bones (the engine does this each frame).
    void Tick(float dt);

    // Makes events named `function` call `method` on components of type T.
    template <class T>
    static void RegisterEventHandler(const std::string& function, void (T::*method)()) {
        Handlers()[function].push_back([method](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) {
                (t->*method)();
                return true;
            }
            return false;
        });
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    using Handler = std::function<bool(Component&)>;
    static std::unordered_map<std::string, std::vector<Handler>>& Handlers();

    void Bind();
    void EnterState(int state);
    void FireEvents(const AnimationClip& clip, float from, float to, bool wrapped);
    void Pose();
    void SampleState(int state, float time, std::vector<glm::vec3>& pos, std::vector<glm::quat>& rot,
                     std::vector<std::uint8_t>& has) const;
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    float ParameterValue(int index) const { return _values[std::size_t(index)]; }

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<float> _values;           // per parameter
    std::vector<Transform*> _bones;       // per controller bone; null when missing
    std::vector<glm::vec3> _posA;         // scratch poses for blending
    std::vector<glm::quat> _rotA;
    std::vector<std::uint8_t> _hasA;      // bit 0: position, bit 1: rotation
    std::vector<glm::vec3> _posB;
    std::vector<glm::quat> _rotB;
    std::vector<std::uint8_t> _hasB;
    bool _bound = false;
    int _state = -1;
    float _time = 0.0f;
    int _fromState = -1;                  // fading out of, or -1
    float _fromTime = 0.0f;
    float _fade = 0.0f, _fadeLength = 0.0f;
    std::string _hipsName = "Hips";
    AnimationSystem* _system = nullptr;
    int _slot = -1;
};

}  // namespace platform
