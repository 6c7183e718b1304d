/*
 * Builds an AnimatorController from a data file and answers lookups on it by name or hash. Load
 * checks a cache shared by the whole program and hands a miss to FromData, which turns every name
 * in the data into an index, so playback need not compare strings. FromData works in a fixed
 * order, parameters, then states, then transitions, because each part refers to indices made by
 * the one before. Bad data ends the build through Fail, so a caller gets either a complete
 * controller or none.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/animation/Animator.h"
#include "platform/animation/HumanBone.h"
#include "platform/core/DataFile.h"

namespace platform {

namespace {

// Built on first use, and nothing here removes an entry, so a loaded controller stays alive until
// the program ends. Later edits to its file go unseen.
std::map<std::string, std::shared_ptr<const AnimatorController>>& ControllerCache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// Turns a state name held under `key` into its index. Fail does not return, which is why no value
// follows the loop.
int StateIndex(const DataReader& at, const std::string& key, const std::vector<AnimatorState>& states) {
    const std::string name = at.String(key);
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    at.Fail(key, "names no state (\"" + name + "\")");
}

// The fallback passes the same test as a value from the data. Zero is accepted, so a state may
// have speed 0 and a fade may have duration 0.
float NonNegative(const DataReader& at, const std::string& key, float fallback) {
    const float v = at.Float(key, fallback);
    if (v < 0.0f) at.Fail(key, "must not be negative");
    return v;
}

}  // namespace

// Clips are looked for in the controller's own folder unless the caller names another.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& file) {
    return Load(file, file.parent_path());
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& file,
                                                                   const std::filesystem::path& clipFolder,
                                                                   const ClipNames* names) {
    // Normalizing works on the text alone: "a/../b.json" and "b.json" share one entry, while a
    // relative and an absolute path to the same file get two. The newline keeps the two paths from
    // running together. A load with clip names and one without are kept apart, so an unchecked
    // controller is not returned for a checked request.
    const std::string key = file.lexically_normal().string() + "\n" + clipFolder.lexically_normal().string() +
                            (names ? "\nchecked" : "");
    auto& cache = ControllerCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // The entry is added only after FromData has succeeded, so a failed load leaves nothing in the
    // cache.
    auto controller = FromData(DataReader::Load(file), clipFolder, names);
    cache.emplace(key, controller);
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromData(const DataReader& data,
                                                                       const std::filesystem::path& clipFolder,
                                                                       const ClipNames* names) {
    // Held as non-const while it is filled; callers receive it as const, since one controller may
    // be shared by many animators.
    std::shared_ptr<AnimatorController> c(new AnimatorController());

    if (data.Has("parameters")) {
        const DataReader list = data.Child("parameters");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const DataReader p = list.At(i);
            AnimatorParameter param;
            param.name = p.String("name");
            if (param.name.empty()) p.Fail("name", "must not be empty");
            // The name is looked up before the parameter is added, so a hit can only be an earlier
            // one. A parameter's index is its place in the data.
            if (c->FindParameter(param.name) >= 0) p.Fail("name", "\"" + param.name + "\" is declared twice");
            param.hash = Animator::StringToHash(param.name);
            const std::string type = p.String("type");
            if (type == "float") {
                param.type = AnimatorParameterType::Float;
                param.defaultFloat = p.Float("default", 0.0f);
            } else if (type == "bool") {
                param.type = AnimatorParameterType::Bool;
                param.defaultBool = p.Bool("default", false);
            } else if (type == "trigger") {
                param.type = AnimatorParameterType::Trigger;
            } else {
                p.Fail("type", "must be \"float\", \"bool\" or \"trigger\", not \"" + type + "\"");
            }
            c->_parameters.push_back(std::move(param));
        }
    }

    // The humanoid bones come first, so their slots are the same in every controller whatever its
    // clips animate. Other bones are appended as clips bring them in.
    for (std::string_view bone : HumanBoneNames) c->_boneNames.emplace_back(bone);

    const DataReader states = data.Child("states");
    if (states.Size() == 0) states.Fail("", "must list at least one state");
    for (std::size_t i = 0; i < states.Size(); ++i) {
        const DataReader s = states.At(i);
        AnimatorState state;
        state.name = s.String("name");
        if (state.name.empty()) s.Fail("name", "must not be empty");
        // A state of this name could not be the source of a transition, because "from" tests for
        // "Any" before it looks up states.
        if (state.name == "Any") s.Fail("name", "\"Any\" is kept for transitions from any state");
        if (c->FindState(state.name) >= 0) s.Fail("name", "\"" + state.name + "\" is declared twice");
        const std::string clipName = s.String("clip");
        // "run" passes, while "../run", "sub/run" and ".run" are refused. The empty test must come
        // first, as front() needs at least one character.
        if (clipName.empty() || clipName.find('/') != std::string::npos || clipName.find('\\') != std::string::npos ||
            clipName.front() == '.') {
            s.Fail("clip", "must be the name of a clip next to the controller, not \"" + clipName + "\"");
        }
        state.clip = AnimationClip::Load(clipFolder / (clipName + ".json"), names);
        state.speed = NonNegative(s, "speed", 1.0f);
        if (s.Has("speedParameter")) {
            const std::string name = s.String("speedParameter");
            state.speedParameter = c->FindParameter(name);
            // The negative test must stay ahead of the type test, which uses the index to read the
            // parameter.
            if (state.speedParameter < 0 ||
                c->_parameters[static_cast<std::size_t>(state.speedParameter)].type != AnimatorParameterType::Float) {
                s.Fail("speedParameter", "must name a float parameter (\"" + name + "\")");
            }
        }
        // Gives curve i of the clip its bone slot in curveSlots[i], so the two lists must keep the
        // same order. Bones shared between clips share a slot.
        for (const BoneCurve& curve : state.clip->Curves()) {
            auto it = std::find(c->_boneNames.begin(), c->_boneNames.end(), curve.bone);
            // The insertion may move the vector's storage, so `it` is taken again from its result
            // before the slot is worked out from it.
            if (it == c->_boneNames.end()) it = c->_boneNames.insert(c->_boneNames.end(), curve.bone);
            state.curveSlots.push_back(static_cast<std::int16_t>(it - c->_boneNames.begin()));
        }
        // Each state owns a separate range with two cursors per curve. If the first state's clip
        // has 20 curves it gets 0 to 39, and the second state starts at 40. States that share a
        // clip still get their own ranges.
        state.cursorOffset = c->_cursorCount;
        c->_cursorCount += 2 * state.clip->Curves().size();
        // Compares pointers, not names, so a clip is listed once when several states hold the same
        // object.
        if (std::find(c->_clips.begin(), c->_clips.end(), state.clip) == c->_clips.end()) c->_clips.push_back(state.clip);
        c->_states.push_back(std::move(state));
    }
    // Without the entry the first state listed is the default; the size test above guarantees that
    // there is one.
    c->_defaultState = data.Has("defaultState") ? StateIndex(data, "defaultState", c->_states) : 0;

    if (data.Has("transitions")) {
        const DataReader list = data.Child("transitions");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const DataReader t = list.At(i);
            AnimatorTransition tr;
            // All states exist by now, so a transition may lead to a state listed later than its
            // source.
            tr.from = t.String("from") == "Any" ? AnyState : StateIndex(t, "from", c->_states);
            tr.to = StateIndex(t, "to", c->_states);
            tr.hasExitTime = t.Bool("hasExitTime", false);
            // In cycles of the clip, where 1 is its end. Unlike the offset it has no upper limit,
            // and it is read and checked even when hasExitTime is false.
            tr.exitTime = NonNegative(t, "exitTime", 1.0f);
            tr.duration = NonNegative(t, "duration", 0.1f);
            tr.offset = NonNegative(t, "offset", 0.0f);
            if (tr.offset > 1.0f) t.Fail("offset", "must lie between 0 and 1");
            if (t.Has("conditions")) {
                const DataReader conditions = t.Child("conditions");
                for (std::size_t k = 0; k < conditions.Size(); ++k) {
                    const DataReader cond = conditions.At(k);
                    AnimatorCondition ac;
                    const std::string name = cond.String("parameter");
                    ac.parameter = c->FindParameter(name);
                    if (ac.parameter < 0) cond.Fail("parameter", "names no parameter (\"" + name + "\")");
                    // The parameter's type decides which modes are allowed, so a mismatch such as
                    // "greater" on a bool stops the load instead of surfacing during playback.
                    const AnimatorParameterType type = c->_parameters[static_cast<std::size_t>(ac.parameter)].type;
                    const std::string mode = cond.String("mode");
                    if (type == AnimatorParameterType::Float) {
                        if (mode == "greater") ac.mode = AnimatorConditionMode::Greater;
                        else if (mode == "less") ac.mode = AnimatorConditionMode::Less;
                        else if (mode == "equals") ac.mode = AnimatorConditionMode::Equals;
                        else if (mode == "notEquals") ac.mode = AnimatorConditionMode::NotEquals;
                        else cond.Fail("mode", "must be greater, less, equals or notEquals for a float, not \"" + mode + "\"");
                        ac.threshold = cond.Float("threshold");
                    } else if (type == AnimatorParameterType::Bool) {
                        if (mode == "true") ac.mode = AnimatorConditionMode::True;
                        else if (mode == "false") ac.mode = AnimatorConditionMode::False;
                        else cond.Fail("mode", "must be true or false for a bool, not \"" + mode + "\"");
                    } else {
                        // A trigger can only be tested for being set; there is no mode for its
                        // absence.
                        if (mode != "true") cond.Fail("mode", "must be true for a trigger, not \"" + mode + "\"");
                        ac.mode = AnimatorConditionMode::True;
                    }
                    tr.conditions.push_back(ac);
                }
            }
            // An empty condition list has nothing to hold it back, so an exit time is then the
            // only thing that can delay the transition.
            if (tr.conditions.empty() && !tr.hasExitTime) {
                t.Fail("", "would fire every frame: give it conditions or an exit time");
            }
            // Taken before the push below, so it is the place the transition is about to get. The
            // lists store these indices in data order, which makes the order in the file the
            // priority.
            const int index = static_cast<int>(c->_transitions.size());
            if (tr.from == AnyState) {
                c->_anyTransitions.push_back(index);
            } else {
                c->_states[static_cast<std::size_t>(tr.from)].transitions.push_back(index);
            }
            c->_transitions.push_back(std::move(tr));
        }
    }
    return c;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Gives -1 for an unknown name, so a result must be tested before it is used as an index.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Compares hashes only; the first parameter declared with that hash is returned.
int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

// The pointer is borrowed from the controller's clip list, so it must not be kept beyond the life
// of whatever holds the clip.
const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    for (const auto& clip : _clips) {
        if (clip->Name() == name) return clip.get();
    }
    return nullptr;
}

}  // namespace platform
