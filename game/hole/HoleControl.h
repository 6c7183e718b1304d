#pragma once
#include <glm/vec3.hpp>

#include "framework/utilities/FloatRange.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Hole;
#include "game/upgrades/HoleUpgradeType.h"
namespace platform {
class FloatingJoystick;
}

// Steers the player's hole from the joystick, the frame the finger moves,
// inside the grid's borders; stops it while the upgrade panel is open.
class HoleControl : public platform::Component {
public:
    void Configure(Hole* hole, platform::FloatingJoystick* joystick, float sensitivity);

    float Speed() const { return _sensitivity * _speed; }
    // True from an upgrade bar fill until the panel closes.
    bool IsPaused() const { return _paused; }

    // One axis: below the lower bound gives the lower bound, even when the
    // range is empty (lower above upper), else above the upper gives the upper.
    static float ClampAxis(float value, float lower, float upper);
    // The point kept half a hole size `r` inside both borders.
    static glm::vec3 ClampToBorders(const glm::vec3& point, const KeldoGames::FloatRange& horizontal,
                                    const KeldoGames::FloatRange& vertical, float r);

    // One frame's move of the player's hole for a joystick deflection (each
    // -1 to 1) over dt seconds, kept inside the borders.
    void Steer(float horizontal, float vertical, float dt);

    void OnEnable() override;
    void Update() override;

private:
    void OnUpgrade(HoleUpgradeType type, float value);
    void OnFill();
    void OnPanelClose();

    platform::Ref<Hole> _hole;
    platform::Ref<platform::FloatingJoystick> _joystick;
    float _sensitivity = 1.0f;
    float _speed = 0.0f;
    bool _subscribed = false;
    bool _closeSubscribed = false;
    bool _paused = false;
};
