#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace platform {

enum class AnimatorParameterType { Float, Bool, Trigger };

// States, parameters and transitions of an animator, from data; shared by
// every animator that plays it.
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultValue = 0.0f;  // bools and triggers: 0 or 1
    };
    struct State {
        std::string name;
        int clip = -1;  // index in Clips()
        float speed = 1.0f;
    };
    enum class ConditionMode { If, IfNot, Greater, Less };
    struct Condition {
        int parameter = -1;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int from = -1;  // -1: from any other state
        int to = -1;
        float duration = 0.25f;  // seconds of cross-fade
        float exitTime = -1.0f;  // share of the clip that must have played; -1: none
        std::vector<Condition> conditions;
    };

    // Reads a controller file; its clips come from `clipsDir`/<clip>.json.
    // Throws std::runtime_error naming the file and the field on bad data.
    static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& file,
                                                          const std::filesystem::path& clipsDir);

    const std::vector<Parameter>& Parameters() const { return _parameters; }
    const std::vector<State>& States() const { return _states; }
    const std::vector<Transition>& Transitions() const { return _transitions; }
    const std::vector<AnimationClip>& Clips() const { return _clips; }
    int DefaultState() const { return _defaultState; }
    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
    // Every bone any clip moves, in a fixed order (the animators bind these).
    const std::vector<std::string>& Bones() const { return _bones; }
    // For each clip, for each of its tracks, the index in Bones().
    const std::vector<std::vector<int>>& TrackBones() const { return _trackBones; }

private:
    std::vector<Parameter> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    std::vector<AnimationClip> _clips;
    std::vector<std::string> _bones;
    std::vector<std::vector<int>> _trackBones;
    int _defaultState = 0;
};

}  // namespace platform
