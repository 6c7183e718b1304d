#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

namespace platform {

class GameObject;
class Transform;

// A timed call in a clip: the animator calls the handler named `function`
// on the components of its object when playback passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
};

// Keyframed local position and rotation per bone, and timed events. Curves
// pass smoothly through their keys (Catmull-Rom); a bone without a position
// curve keeps its position.
class AnimationClip {
public:
    struct Track {
        std::string bone;
        std::vector<float> positionTimes;
        std::vector<glm::vec3> positions;
        std::vector<float> rotationTimes;
        std::vector<glm::quat> rotations;
    };

    // Reads a clip file. Throws std::runtime_error naming the file and field.
    static AnimationClip Load(const std::filesystem::path& file);
    static AnimationClip FromJson(const nlohmann::json& doc, const std::string& where);

    const std::string& GetName() const { return _name; }
    float GetLength() const { return _length; }
    bool IsLooping() const { return _loop; }
    const std::vector<Track>& GetTracks() const { return _tracks; }
    const std::vector<AnimationEvent>& GetEvents() const { return _events; }

    // Local pose of track `i` at `time` (clamped to the clip, or wrapped when looping).
    bool SamplePosition(std::size_t track, float time, glm::vec3& out) const;
    bool SampleRotation(std::size_t track, float time, glm::quat& out) const;
    // Poses the bones under `root` (found by name) as at `time`.
    void SampleAnimation(GameObject& root, float time) const;

    float WrapTime(float time) const;

private:
    std::string _name;
    float _length = 0.0f;
    bool _loop = false;
    std::vector<Track> _tracks;
    std::vector<AnimationEvent> _events;
};

// The transform named `name` at or below `root`, depth first; null if none.
Transform* FindBone(Transform& root, const std::string& name);

}  // namespace platform
