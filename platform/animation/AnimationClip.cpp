#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"

namespace platform {

namespace {

// Index of the last key at or before t (keys sorted), clamped to the range.
std::size_t KeyBefore(const std::vector<float>& times, float t) {
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return it == times.begin() ? 0 : std::size_t(it - times.begin()) - 1;
}

template <class T>
T CatmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

// The four keys around segment i (the ends repeat, or wrap for a loop).
template <class T>
void Neighbours(const std::vector<T>& keys, std::size_t i, bool loop, T& a, T& b, T& c, T& d) {
    std::size_t n = keys.size();
    auto at = [&](long k) -> const T& {
        if (loop) {
            // The last key of a loop equals the first; skip it when wrapping.
            long m = long(n) - 1;
            if (m <= 0) return keys[0];
            k = ((k % m) + m) % m;
            return keys[std::size_t(k)];
        }
        return keys[std::size_t(std::clamp(k, 0L, long(n) - 1))];
    };
    a = at(long(i) - 1);
    b = at(long(i));
    c = at(long(i) + 1);
    d = at(long(i) + 2);
}

glm::vec4 AsVec(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

void ReadKeys(const nlohmann::json& keys, const std::string& where, std::vector<float>& times,
              std::vector<glm::vec3>& values) {
    if (!keys.is_array() || keys.empty()) throw std::runtime_error(where + " must be a non-empty array of [time, x, y, z]");
    float last = -1.0f;
    for (const auto& k : keys) {
        if (!k.is_array() || k.size() != 4 || !k[0].is_number() || !k[1].is_number() || !k[2].is_number() ||
            !k[3].is_number())
            throw std::runtime_error(where + " keys must be [time, x, y, z]");
        float t = k[0].get<float>();
        if (t <= last) throw std::runtime_error(where + " key times must increase");
        last = t;
        times.push_back(t);
        values.push_back({k[1].get<float>(), k[2].get<float>(), k[3].get<float>()});
    }
}

}  // namespace

Transform* FindBone(Transform& root, const std::string& name) {
    if (root.GetGameObject().GetName() == name) return &root;
    for (int i = 0; i < root.ChildCount(); ++i) {
        if (Transform* t = FindBone(*root.GetChild(i), name)) return t;
    }
    return nullptr;
}

AnimationClip AnimationClip::Load(const std::filesystem::path& file) {
    const std::string where = file.string();
    std::ifstream in(file);
    if (!in) throw std::runtime_error(where + ": cannot be read");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(where + ": not valid JSON (" + e.what() + ")");
    }
    return FromJson(doc, where);
}

AnimationClip AnimationClip::FromJson(const nlohmann::json& doc, const std::string& where) {
    // Keys: "name" (text), "length" (seconds > 0), "loop" (bool, default false),
    // "bones" (object: bone name -> {"position": [[t, x, y, z], ...],
    // "rotation": [[t, x, y, z], ...] in Euler degrees}), "events"
    // ([{"time": t, "function": name}], optional).
    AnimationClip clip;
    auto fail = [&where](const std::string& field, const std::string& what) {
        throw std::runtime_error(where + ": \"" + field + "\" " + what);
    };
    if (!doc.is_object()) throw std::runtime_error(where + ": must hold an object");
    if (!doc.contains("name") || !doc["name"].is_string() || doc["name"].get<std::string>().empty())
        fail("name", "must be a non-empty text");
    clip._name = doc["name"].get<std::string>();
    if (!doc.contains("length") || !doc["length"].is_number() || !(doc["length"].get<float>() > 0.0f))
        fail("length", "must be a number of seconds above 0");
    clip._length = doc["length"].get<float>();
    if (doc.contains("loop")) {
        if (!doc["loop"].is_boolean()) fail("loop", "must be true or false");
        clip._loop = doc["loop"].get<bool>();
    }
    if (!doc.contains("bones") || !doc["bones"].is_object()) fail("bones", "must be an object");
    for (const auto& [bone, curves] : doc["bones"].items()) {
        Track track;
        track.bone = bone;
        std::string field = "bones." + bone;
        if (!curves.is_object()) fail(field, "must be an object");
        try {
            if (curves.contains("position")) ReadKeys(curves["position"], "", track.positionTimes, track.positions);
            if (curves.contains("rotation")) {
                std::vector<glm::vec3> euler;
                ReadKeys(curves["rotation"], "", track.rotationTimes, euler);
                for (std::size_t i = 0; i < euler.size(); ++i) {
                    glm::quat q = Mathf::Euler(euler[i]);
                    // Keep neighbours in one hemisphere so that blends take the short way.
                    if (i > 0 && glm::dot(q, track.rotations.back()) < 0.0f) q = -q;
                    track.rotations.push_back(q);
                }
            }
        } catch (const std::runtime_error& e) {
            fail(field, std::string(e.what()).substr(1));
        }
        clip._tracks.push_back(std::move(track));
    }
    if (doc.contains("events")) {
        if (!doc["events"].is_array()) fail("events", "must be an array");
        for (const auto& e : doc["events"]) {
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") ||
                !e["function"].is_string())
                fail("events", "entries need a \"time\" and a \"function\"");
            float t = e["time"].get<float>();
            if (t < 0.0f || t > clip._length) fail("events", "time " + std::to_string(t) + " is outside the clip");
            clip._events.push_back({t, e["function"].get<std::string>()});
        }
        std::stable_sort(clip._events.begin(), clip._events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

float AnimationClip::WrapTime(float time) const {
    if (_loop) return Mathf::Repeat(time, _length);
    return std::clamp(time, 0.0f, _length);
}

bool AnimationClip::SamplePosition(std::size_t track, float time, glm::vec3& out) const {
    const Track& tr = _tracks[track];
    if (tr.positions.empty()) return false;
    if (tr.positions.size() == 1) {
        out = tr.positions[0];
        return true;
    }
    float t = WrapTime(time);
    std::size_t i = KeyBefore(tr.positionTimes, t);
    if (i + 1 >= tr.positionTimes.size()) {
        out = tr.positions.back();
        return true;
    }
    float u = (t - tr.positionTimes[i]) / (tr.positionTimes[i + 1] - tr.positionTimes[i]);
    u = std::clamp(u, 0.0f, 1.0f);
    glm::vec3 a, b, c, d;
    Neighbours(tr.positions, i, _loop, a, b, c, d);
    out = CatmullRom(a, b, c, d, u);
    return true;
}

bool AnimationClip::SampleRotation(std::size_t track, float time, glm::quat& out) const {
    const Track& tr = _tracks[track];
    if (tr.rotations.empty()) return false;
    if (tr.rotations.size() == 1) {
        out = tr.rotations[0];
        return true;
    }
    float t = WrapTime(time);
    std::size_t i = KeyBefore(tr.rotationTimes, t);
    if (i + 1 >= tr.rotationTimes.size()) {
        out = tr.rotations.back();
        return true;
    }
    float u = (t - tr.rotationTimes[i]) / (tr.rotationTimes[i + 1] - tr.rotationTimes[i]);
    u = std::clamp(u, 0.0f, 1.0f);
    glm::quat qa, qb, qc, qd;
    Neighbours(tr.rotations, i, _loop, qa, qb, qc, qd);
    // Component-wise on aligned quaternions, then normalised: smooth and cheap
    // for the small steps between keys.
    if (glm::dot(qa, qb) < 0.0f) qa = -qa;
    if (glm::dot(qc, qb) < 0.0f) qc = -qc;
    if (glm::dot(qd, qc) < 0.0f) qd = -qd;
    glm::vec4 v = CatmullRom(AsVec(qa), AsVec(qb), AsVec(qc), AsVec(qd), u);
    out = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
    return true;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        Transform* bone = FindBone(root.GetTransform(), _tracks[i].bone);
        if (!bone) continue;
        glm::vec3 p;
        glm::quat q;
        bool hasP = SamplePosition(i, time, p), hasQ = SampleRotation(i, time, q);
        if (hasP && hasQ) {
            bone->SetLocalPositionAndRotation(p, q);
        } else if (hasP) {
            bone->SetLocalPosition(p);
        } else if (hasQ) {
            bone->SetLocalRotation(q);
        }
    }
}

}  // namespace platform
