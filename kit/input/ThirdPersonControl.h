#pragma once
#include <glm/vec3.hpp>

#include "kit/input/DragJoystick.h"
#include "platform/core/Ref.h"
#include "platform/ui/FloatingJoystick.h"

namespace KeldoGames::Kit {

// The floating joystick whose arrow comes from the on-screen joystick
// control instead of the drag, never pointing backwards, turned by the yaw of
// the object it sits on: steering relative to the character's own heading.
class ThirdPersonControl : public DragJoystick {
public:
    void SetJoystick(platform::FloatingJoystick* joystick) { _joystick = joystick; }

    // The on-screen joystick's vertical component is 0 or more.
    bool JoystickUpwards() const;
    // The on-screen joystick's direction as (x, y, 0) while the pointer
    // source is enabled, else zero.
    glm::vec3 UIJoystickDirection() const;

public:
    void Prepare() override;
    glm::vec3 Arrow(const glm::vec3& dragArrow) const override;
    float Yaw() const override;

private:
    glm::vec2 Stick() const;

    platform::Ref<platform::FloatingJoystick> _joystick;
};

}  // namespace KeldoGames::Kit
