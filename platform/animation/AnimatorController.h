#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace platform {

class DataReader;

enum class AnimatorParameterType : std::uint8_t { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;  // Animator::StringToHash(name)
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : std::uint8_t {
    Greater,    // float above the threshold
    Less,       // float below the threshold
    Equals,     // float equal to the threshold
    NotEquals,  // float not equal to the threshold
    True,       // bool on, or trigger set (a trigger is used up by the transition it fires)
    False,      // bool off
};

struct AnimatorCondition {
    int parameter = 0;  // index in Parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    float threshold = 0.0f;
};

inline constexpr int AnyState = -1;

struct AnimatorTransition {
    int from = AnyState;  // state index, or AnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of `from` at which the transition may go
    float duration = 0.1f;  // seconds of cross-fade
    float offset = 0.0f;    // normalized time `to` starts at
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    int speedParameter = -1;  // float parameter multiplying `speed`, or -1
    // The bone slot of each of the clip's curves (-1: the figure has no such
    // bone), and where this state's key cursors start in an animator's block.
    std::vector<std::int16_t> curveSlots;
    std::size_t cursorOffset = 0;
    std::vector<int> transitions;  // indices in Transitions(), in data order
};

// The shared part of a state machine: parameters, states with their clips,
// transitions, and the bone names the clips need. Immutable once loaded; every
// figure's Animator points at the same one.
//
// Data file (assets/animations/<Name>.controller.json); clips are the files
// <clip>.json next to it:
//   "parameters":   [ { "name": "Speed", "type": "float" | "bool" | "trigger", "default": 0 | false }, ... ]
//   "defaultState": state name, optional (default: the first state)
//   "states":       [ { "name": "Run", "clip": "Run", "speed": 1 (optional, >= 0),
//                       "speedParameter": "Speed" (optional float parameter) }, ... ]
//   "transitions":  [ { "from": state name or "Any", "to": state name,
//                       "conditions": [ { "parameter": "Speed", "mode": "greater", "threshold": 0.1 } ],
//                       "hasExitTime": false, "exitTime": 1, "duration": 0.1 (seconds), "offset": 0 }, ... ]
//     modes: float greater | less | equals | notEquals (with "threshold"); bool true | false; trigger true.
//     A transition needs conditions or an exit time. "Any" transitions are
//     checked first and never lead into the state already playing.
class AnimatorController {
public:
    // Loads once per path; later calls share it. DataError on bad data, in the
    // controller or in any of its clips.
    static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& file);
    // The same, with the clips in another folder.
    // With `names`, every clip is checked against them (ClipNames).
    static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& file,
                                                          const std::filesystem::path& clipFolder,
                                                          const ClipNames* names = nullptr);
    // From parsed data; clips are read from `clipFolder` (not cached).
    static std::shared_ptr<const AnimatorController> FromData(const DataReader& data,
                                                              const std::filesystem::path& clipFolder,
                                                              const ClipNames* names = nullptr);

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    const std::vector<int>& AnyStateTransitions() const { return _anyTransitions; }
    int DefaultState() const { return _defaultState; }
    // The distinct clips of the states, in state order.
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return _clips; }

    // Bone slots: the humanoid bones first (in HumanBone order), then any other
    // bone a clip animates.
    const std::vector<std::string>& BoneNames() const { return _boneNames; }
    std::size_t CursorCount() const { return _cursorCount; }

    int FindState(std::string_view name) const;      // -1 when absent
    int FindParameter(std::string_view name) const;  // -1 when absent
    int FindParameter(int hash) const;               // -1 when absent
    const AnimationClip* FindClip(std::string_view name) const;

private:
    AnimatorController() = default;

    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::vector<int> _anyTransitions;
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
    std::vector<std::string> _boneNames;
    std::size_t _cursorCount = 0;
    int _defaultState = -1;
};

}  // namespace platform
