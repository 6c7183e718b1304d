#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/hole/CameraFollower.h"

// The game camera's designer data (assets/camera.json): where it sits behind
// the hole, how it looks down, and how far it backs away as the hole grows.
struct CameraFollowerData {
    glm::vec3 _offset{0.0f, 12.3f, -8.3f};  // from the hole at the first size level
    float _smoothTime = 0.2f;
    float _maxSpeed = 100.0f;
    float pitch = 50.0f;        // degrees below the horizon
    float fieldOfView = 55.0f;  // vertical, degrees
    // The view backs away by this share of the hole's growth: 1 keeps the hole's
    // share of the screen, less lets it grow on screen while the crowd stays readable.
    float sizeZoom = 0.7f;

    // The follower's settings for the size upgrade's values, one factor per level.
    CameraFollower::Settings Settings(const std::vector<float>& holeSizes) const;
};

struct CameraFollowerDataResult {
    std::optional<CameraFollowerData> data;
    std::string error;  // "<file>: <field>: <problem>"
    explicit operator bool() const { return data.has_value(); }
};

// Keys: _offset [x, y, z] (y above the hole, z behind it: negative),
// _smoothTime > 0 s, _maxSpeed > 0, pitch 1 to 89, fieldOfView 10 to 120,
// sizeZoom 0 to 2; all but _offset optional.
CameraFollowerDataResult LoadCameraFollowerData(const std::filesystem::path& file);
