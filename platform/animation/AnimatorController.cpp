#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace platform {

int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return int(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& file,
                                                                   const std::filesystem::path& clipsDir) {
    // Keys: "parameters" ({name: {"type": "float"|"bool"|"trigger", "default": n}}),
    // "states" ([{"name", "clip", "speed" = 1}]), "defaultState" (a state name,
    // default the first), "transitions" ([{"from" (state or "Any"), "to",
    // "duration" = 0.25, "exitTime" (0..1, optional), "conditions"
    // ([[parameter, "If"|"IfNot"|"Greater"|"Less", threshold]])}]).
    const std::string where = file.string();
    std::ifstream in(file);
    if (!in) throw std::runtime_error(where + ": cannot be read");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(where + ": not valid JSON (" + e.what() + ")");
    }
    auto fail = [&where](const std::string& field, const std::string& what) {
        throw std::runtime_error(where + ": \"" + field + "\" " + what);
    };
    auto c = std::make_shared<AnimatorController>();
    if (doc.contains("parameters")) {
        if (!doc["parameters"].is_object()) fail("parameters", "must be an object");
        for (const auto& [name, p] : doc["parameters"].items()) {
            Parameter param;
            param.name = name;
            std::string type = p.value("type", "float");
            if (type == "float") param.type = AnimatorParameterType::Float;
            else if (type == "bool") param.type = AnimatorParameterType::Bool;
            else if (type == "trigger") param.type = AnimatorParameterType::Trigger;
            else fail("parameters." + name + ".type", "must be float, bool or trigger");
            if (p.contains("default")) {
                const auto& d = p["default"];
                if (d.is_boolean()) param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                else if (d.is_number()) param.defaultValue = d.get<float>();
                else fail("parameters." + name + ".default", "must be a number or true/false");
            }
            c->_parameters.push_back(param);
        }
    }
    if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
        fail("states", "must be a non-empty array");
    for (const auto& s : doc["states"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("clip") || !s["clip"].is_string())
            fail("states", "entries need a \"name\" and a \"clip\"");
        State state;
        state.name = s["name"].get<std::string>();
        if (c->FindState(state.name) >= 0) fail("states", "name \"" + state.name + "\" is given twice");
        std::string clipName = s["clip"].get<std::string>();
        auto found = std::find_if(c->_clips.begin(), c->_clips.end(),
                                  [&](const AnimationClip& clip) { return clip.GetName() == clipName; });
        if (found == c->_clips.end()) {
            c->_clips.push_back(AnimationClip::Load(clipsDir / (clipName + ".json")));
            if (c->_clips.back().GetName() != clipName)
                fail("states", "clip file " + clipName + ".json names its clip \"" + c->_clips.back().GetName() + "\"");
            state.clip = int(c->_clips.size()) - 1;
        } else {
            state.clip = int(found - c->_clips.begin());
        }
        state.speed = s.value("speed", 1.0f);
        c->_states.push_back(state);
    }
    if (doc.contains("defaultState")) {
        c->_defaultState = doc["defaultState"].is_string() ? c->FindState(doc["defaultState"].get<std::string>()) : -1;
        if (c->_defaultState < 0) fail("defaultState", "must name a state");
    }
    if (doc.contains("transitions")) {
        if (!doc["transitions"].is_array()) fail("transitions", "must be an array");
        for (const auto& t : doc["transitions"]) {
            Transition tr;
            std::string from = t.value("from", ""), to = t.value("to", "");
            tr.from = from == "Any" ? -1 : c->FindState(from);
            tr.to = c->FindState(to);
            if ((from != "Any" && tr.from < 0) || tr.to < 0)
                fail("transitions", "\"" + from + "\" -> \"" + to + "\" names an unknown state");
            tr.duration = std::max(0.0f, t.value("duration", 0.25f));
            tr.exitTime = t.value("exitTime", -1.0f);
            if (t.contains("conditions")) {
                for (const auto& cond : t["conditions"]) {
                    if (!cond.is_array() || cond.size() < 2 || !cond[0].is_string() || !cond[1].is_string())
                        fail("transitions", "conditions must be [parameter, mode, threshold]");
                    Condition k;
                    k.parameter = c->FindParameter(cond[0].get<std::string>());
                    if (k.parameter < 0) fail("transitions", "condition names unknown parameter " + cond[0].dump());
                    std::string mode = cond[1].get<std::string>();
                    if (mode == "If") k.mode = ConditionMode::If;
                    else if (mode == "IfNot") k.mode = ConditionMode::IfNot;
                    else if (mode == "Greater") k.mode = ConditionMode::Greater;
                    else if (mode == "Less") k.mode = ConditionMode::Less;
                    else fail("transitions", "condition mode must be If, IfNot, Greater or Less");
                    if (cond.size() > 2 && cond[2].is_number()) k.threshold = cond[2].get<float>();
                    tr.conditions.push_back(k);
                }
            }
            if (tr.conditions.empty() && tr.exitTime < 0.0f)
                fail("transitions", "\"" + from + "\" -> \"" + to + "\" needs a condition or an exit time");
            c->_transitions.push_back(tr);
        }
    }
    for (const AnimationClip& clip : c->_clips) {
        std::vector<int> map;
        for (const auto& track : clip.GetTracks()) {
            auto it = std::find(c->_bones.begin(), c->_bones.end(), track.bone);
            if (it == c->_bones.end()) {
                c->_bones.push_back(track.bone);
                map.push_back(int(c->_bones.size()) - 1);
            } else {
                map.push_back(int(it - c->_bones.begin()));
            }
        }
        c->_trackBones.push_back(std::move(map));
    }
    return c;
}

}  // namespace platform
