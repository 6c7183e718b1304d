#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace platform {

class Image;
struct InputState;

// The on-screen floating joystick: a press anywhere the UI does not take
// makes it appear under the finger; the knob follows within its radius; it
// reports horizontal and vertical deflection from -1 to 1 (zero inside the
// dead zone) and disappears, reporting zero, at release. Driven by the UI
// system in the input step, so every Update of the frame sees the same value.
class FloatingJoystick : public Component {
public:
    float radius = 140.0f;   // canvas units
    float deadZone = 0.1f;   // share of the radius
    bool hideWhenReleased = true;
    Ref<Image> background;   // made in Awake when not given
    Ref<Image> knob;

    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    glm::vec2 Direction() const { return _input; }
    bool IsHeld() const { return _held; }

    // Deflection for a pointer offset from the base: offset / radius, clamped
    // to the unit circle; zero while shorter than the dead zone.
    static glm::vec2 Deflection(glm::vec2 offset, float radius, float deadZone);

    void ProcessInput(const InputState& state);
    void Awake() override;
    void OnDisable() override;
    void OnEnable() override;
    ~FloatingJoystick() override;

    static const std::vector<FloatingJoystick*>& All();

private:
    void Show(bool on);
    void Place(glm::vec2 basePixel, glm::vec2 knobPixel);
    bool _held = false;
    glm::vec2 _base{0.0f};
    glm::vec2 _input{0.0f};
};

}  // namespace platform
