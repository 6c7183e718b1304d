/*
 * Feeds joystick input from the on-screen stick: Prepare finds a stick unless one was set, and
 * Stick hands its direction, or zero without one, to the methods that shape it.
 */
#include "kit/input/ThirdPersonControl.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"

namespace KeldoGames::Kit {

void ThirdPersonControl::Prepare() {
    if (!_joystick) _joystick = platform::FindFirstObjectOfType<platform::FloatingJoystick>();
}

glm::vec2 ThirdPersonControl::Stick() const {
    const platform::FloatingJoystick* joystick = _joystick.Get();
    return joystick ? joystick->Direction() : glm::vec2(0.0f);
}

bool ThirdPersonControl::JoystickUpwards() const { return Stick().y >= 0.0f; }

glm::vec3 ThirdPersonControl::UIJoystickDirection() const {
    const AbstractInputController* source = GetInputController();
    if (!source || !source->IsInputEnabled) return glm::vec3(0.0f);
    const glm::vec2 stick = Stick();
    return {stick.x, stick.y, 0.0f};
}

glm::vec3 ThirdPersonControl::Arrow(const glm::vec3&) const {
    const glm::vec2 stick = Stick();
    // The drag arrow passed in goes unused, and pulling down counts as 0: with _maxDistance 2, a
    // stick of (0.5, -0.8) gives (1, 0, 0).
    return {stick.x * _maxDistance, 0.0f, _maxDistance * std::max(stick.y, 0.0f)};
}

float ThirdPersonControl::Yaw() const { return platform::Mathf::EulerAngles(GetTransform().GetRotation()).y; }

}  // namespace KeldoGames::Kit
