#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Camera.h"
#include "platform/core/Ref.h"

namespace KeldoGames::Kit {

// Moves the camera along its own axes so that a scene framed for one screen
// shape still fits narrower or wider screens: back along its forward axis
// on a narrower screen, forward on a wider one.
class CameraAspectRatioScaler : public platform::Component {
public:
    glm::vec2 _referenceResolution{1080.0f, 1920.0f};
    glm::vec3 _zoomFactor{1.0f, 1.0f, 1.0f};  // along right (x), up (y), forward (z) per unit of shape difference
    bool _alwaysUpdate = false;

    // Refits now, from the position at creation.
    void Fit();

public:
    void Awake() override;
    void Update() override;

private:
    platform::Ref<platform::Camera> _camera;
    glm::vec3 _originPosition{0.0f};
};

}  // namespace KeldoGames::Kit
