#pragma once
#include <glm/vec3.hpp>

#include "kit/input/AbstractInputController.h"
#include "platform/core/Camera.h"
#include "platform/core/Ref.h"

namespace KeldoGames::Kit {

// A hand pointer for screen recordings: follows the pointer at a depth in
// front of the camera, and tilts with a circle under the fingertip on a press.
class VideoHandController : public platform::Component {
public:
    float _tapAngle = 30.0f;
    float _tapAngleAnimationDuration = 0.2f;
    float _smoothTime = 0.2f;
    float _zDistance = 5.0f;

    void SetInputController(AbstractInputController* source) { _abstractInputController = source; }
    void SetViews(platform::GameObject* hand, platform::GameObject* circle) {
        _view = hand;
        _viewCircle = circle;
    }

public:
    void Awake() override;
    void Update() override;

private:
    void Animate(float angle, float circleScale);

    platform::Ref<AbstractInputController> _abstractInputController;
    platform::Ref<platform::GameObject> _view;
    platform::Ref<platform::GameObject> _viewCircle;
    platform::Ref<platform::Camera> _camera;
    glm::vec3 _moveVelocity{0.0f};
};

}  // namespace KeldoGames::Kit
