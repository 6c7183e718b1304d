#pragma once
#include <glm/vec3.hpp>

#include "kit/input/AbstractInputController.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace KeldoGames::Kit {

// The floating joystick both JoystickControl and ThirdPersonControl are: the
// base starts under the finger and is dragged along behind it at the radius;
// the arrow runs from the base to the pointer. They differ in how the arrow is
// made from the drag and by whose yaw the direction is turned.
class DragJoystick : public platform::Component {
public:
    platform::Event<glm::vec3> MouseTapEvent;
    platform::Event<glm::vec3> MouseMoveEvent;
    platform::Event<glm::vec3> MouseReleaseEvent;

    const glm::vec3& Direction() const { return _direction; }
    const glm::vec3& ArrowVector() const { return _arrowVector; }
    // Can exceed 1 for the one event in which the base is dragged along.
    float DistanceFactor() const;
    bool HasMoved() const;

    void SetInputController(AbstractInputController* source) { _inputController = source; }
    AbstractInputController* GetInputController() const { return _inputController.Get(); }
    float _maxDistance = 1.25f;
    float _minDistance = 0.1f;

    void Awake() override;

protected:
    // The arrow to use for a drag arrow (the drag itself by default).
    virtual glm::vec3 Arrow(const glm::vec3& dragArrow) const { return dragArrow; }
    // The yaw, in degrees, the unit arrow is turned by.
    virtual float Yaw() const = 0;
    // Work before subscribing (taking the camera, say).
    virtual void Prepare() {}

    void Reset();

private:
    void OnTap(const glm::vec3& p);
    void OnMove(const glm::vec3& p);
    void OnRelease(const glm::vec3& p);
    void PlaceBase();

    platform::Ref<AbstractInputController> _inputController;
    glm::vec3 _arrowVector{0.0f};
    glm::vec3 _direction{0.0f};
    glm::vec3 _basePosition{0.0f};
    glm::vec3 _currentPosition{0.0f};
};

}  // namespace KeldoGames::Kit
