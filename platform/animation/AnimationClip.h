#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class DataReader;

// A bone's local pose.
struct BonePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class CurveInterpolation : std::uint8_t {
    Linear,  // straight lines between keys
    Smooth,  // a cubic through the keys (Catmull-Rom tangents; flat at the ends of a clip that does not loop)
};

// Something a clip calls out at a moment of its playback ("OnStandUpOver").
struct AnimationEvent {
    std::string name;
    float time = 0.0f;  // seconds from the clip's start, 0..length
};

// The keyframes of one bone. Either channel may be empty (the bone keeps
// that part of its pose); a curve always has at least one of them.
struct BoneCurve {
    std::string bone;

    CurveInterpolation positionInterpolation = CurveInterpolation::Linear;
    std::vector<float> positionTimes;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> positionTangents;  // per key, units per second (smooth curves only)

    // Rotations are slerped; consecutive keys sit in the same hemisphere and
    // each segment keeps its angle, so sampling needs no acos.
    std::vector<float> rotationTimes;
    std::vector<glm::quat> rotations;
    std::vector<float> rotationAngles;  // per segment: the half-angle between its two keys
    std::vector<float> rotationInvSins;  // per segment: 1 / sin of that angle (0 where it is ~0)

    bool HasPosition() const { return !positionTimes.empty(); }
    bool HasRotation() const { return !rotationTimes.empty(); }
};

// Key indices remembered between samples: two per curve (position,
// rotation). A clip played forward then finds its keys without searching.
using ClipCursor = std::span<std::uint16_t>;

// Per-bone curves of local position and rotation, a length, a looping flag
// and timed events. Immutable once loaded; many animators share one.
//
// Data file (assets/animations/<Name>.json, the clip's name is the file name):
//   "length":  seconds, optional (default: the last key's time); no key may lie past it
//   "loop":    optional, default false
//   "curves":  [ { "bone": "Spine",
//                  "position": { "interpolation": "linear" | "smooth" (default linear),
//                                "keys": [[time, x, y, z], ...] },            optional
//                  "rotation": { "keys": [[time, x, y, z], ...] } }, ... ]   optional, Euler degrees
//              key times start at 0 or later and rise strictly; a bone appears once;
//              with ClipNames, only the rig's bones
//   "events":  [ { "name": "OnStandUpOver", "time": 1.5 }, ... ]            optional, 0..length;
//              with ClipNames, only events someone handles
//
// ClipNames: what the rig that plays a clip offers. A clip read with them is
// refused, naming the field, when it animates a bone the rig lacks or calls
// an event no one handles (a renamed bone or handler would otherwise just
// stop playing).
struct ClipNames {
    std::vector<std::string> bones;
    std::vector<std::string> events;
};

class AnimationClip {
public:
    // Loads (once per path and check; later calls share the same clip).
    // DataError on bad data, or on a name outside `names` when given.
    static std::shared_ptr<const AnimationClip> Load(const std::filesystem::path& file, const ClipNames* names = nullptr);
    // Reads a clip from already parsed data (not cached).
    static std::shared_ptr<const AnimationClip> FromData(const DataReader& data, std::string name,
                                                         const ClipNames* names = nullptr);

    const std::string& Name() const { return _name; }
    // Tells clips apart for as long as the program runs, even one made where
    // a freed one lay.
    std::uint64_t Serial() const { return _serial; }
    float Length() const { return _length; }
    bool IsLooping() const { return _loop; }
    const std::vector<BoneCurve>& Curves() const { return _curves; }
    const std::vector<AnimationEvent>& Events() const { return _events; }  // sorted by time
    int FindCurve(std::string_view bone) const;                           // -1 when absent
    // Per curve, which channels it has (PositionChannel | RotationChannel):
    // one small array, for a caller that copies samples over many poses.
    static constexpr std::uint8_t PositionChannel = 1, RotationChannel = 2;
    const std::vector<std::uint8_t>& CurveChannels() const { return _channels; }

    // Writes the channels curve `curve` has into `pose`, at `time` seconds
    // (held at the first and last keys outside them). `cursor` holds the two
    // key indices of this curve and is updated; pass nullptr to search afresh.
    void SampleCurve(std::size_t curve, float time, BonePose& pose, std::uint16_t* cursor = nullptr) const;

    // The clip's own time for a playback position: wrapped for a looping
    // clip, clamped to 0..length otherwise.
    float ClipTime(float seconds) const;

private:
    AnimationClip() = default;

    std::string _name;
    std::uint64_t _serial = 0;
    float _length = 0.0f;
    bool _loop = false;
    std::vector<BoneCurve> _curves;
    std::vector<std::uint8_t> _channels;
    std::vector<AnimationEvent> _events;
};

}  // namespace platform
