#include "kit/input/DragJoystick.h"

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"

namespace KeldoGames::Kit {

namespace {
constexpr float ZeroLength = 1e-5f;
glm::vec3 Unit(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > ZeroLength ? v / length : glm::vec3(0.0f);
}
}  // namespace

float DragJoystick::DistanceFactor() const {
    return _maxDistance != 0.0f ? glm::length(_arrowVector) / _maxDistance : 0.0f;
}

bool DragJoystick::HasMoved() const {
    return glm::dot(_arrowVector, _arrowVector) > _minDistance * _minDistance;
}

void DragJoystick::Awake() {
    Prepare();
    Reset();
    if (!_inputController) _inputController = platform::FindFirstObjectOfType<AbstractInputController>();
    AbstractInputController* source = _inputController.Get();
    if (!source) return;
    // The source may outlive this joystick: the handlers hold a handle, not `this`.
    platform::Ref<DragJoystick> self(this);
    source->MouseTapEvent.Subscribe([self](glm::vec3 p) {
        if (DragJoystick* j = self.Get()) j->OnTap(p);
    });
    source->MouseMoveEvent.Subscribe([self](glm::vec3 p) {
        if (DragJoystick* j = self.Get()) j->OnMove(p);
    });
    source->MouseReleaseEvent.Subscribe([self](glm::vec3 p) {
        if (DragJoystick* j = self.Get()) j->OnRelease(p);
    });
}

void DragJoystick::Reset() {
    _direction = glm::vec3(0.0f);
    _arrowVector = glm::vec3(0.0f);
}

void DragJoystick::PlaceBase() { _basePosition = _currentPosition - Unit(_arrowVector) * _maxDistance; }

void DragJoystick::OnTap(const glm::vec3& p) {
    _currentPosition = p;
    Reset();
    PlaceBase();
    MouseTapEvent.Raise(p);
}

void DragJoystick::OnMove(const glm::vec3& p) {
    _currentPosition = p;
    _arrowVector = Arrow(glm::vec3(p.x - _basePosition.x, 0.0f, p.z - _basePosition.z));
    _direction = platform::Mathf::AngleAxis(Yaw(), glm::vec3(0, 1, 0)) * Unit(_arrowVector);
    if (glm::length(_arrowVector) > _maxDistance) PlaceBase();
    MouseMoveEvent.Raise(p);
}

void DragJoystick::OnRelease(const glm::vec3& p) {
    _currentPosition = p;
    Reset();
    PlaceBase();
    MouseReleaseEvent.Raise(p);
}

}  // namespace KeldoGames::Kit
