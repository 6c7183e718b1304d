/*
 * Turns pointer state into a stick direction and moves two images to show it. Awake makes the
 * missing images, then ProcessInput runs a press, drag and release cycle on _held, _base and
 * _input. Enabled joysticks sit in a shared list, which All() exposes live, so a loop over it must
 * not enable, disable or destroy one.
 */
#include "platform/ui/FloatingJoystick.h"

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform {

namespace {
std::vector<FloatingJoystick*>& Registry() {
    static std::vector<FloatingJoystick*> r;
    return r;
}
}  // namespace

const std::vector<FloatingJoystick*>& FloatingJoystick::All() { return Registry(); }
FloatingJoystick::~FloatingJoystick() { std::erase(Registry(), this); }
void FloatingJoystick::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}
// Clears the hold as well, or a disabled stick would go on reporting its last direction.
void FloatingJoystick::OnDisable() {
    std::erase(Registry(), this);
    _held = false;
    _input = glm::vec2(0.0f);
    Show(false);
}

// With radius 100, an offset of (30, 40) gives (0.3, 0.4), while (300, 400) has length 5 after the
// division and is cut to (0.6, 0.8). Values are not rescaled past the dead zone, so output starts
// at about its size, not at zero.
glm::vec2 FloatingJoystick::Deflection(glm::vec2 offset, float radius, float deadZone) {
    if (radius <= 0.0f) return glm::vec2(0.0f);
    glm::vec2 v = offset / radius;
    const float len = glm::length(v);
    if (len <= deadZone || len <= 1e-6f) return glm::vec2(0.0f);
    if (len > 1.0f) v /= len;
    return v;
}

void FloatingJoystick::Awake() {
    // The joystick's own rectangle covers its parent: presses anywhere count.
    if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>().SetStretched();
    auto make = [&](const char* name, IconKind icon, float size, Color color) -> Image& {
        GameObject& go = GetGameObject().GetScene().CreateGameObject(name, &GetTransform());
        go.AddComponent<RectTransform>().SetAnchored({0, 0}, {0, 0}, {size, size});
        Image& img = go.AddComponent<Image>();
        img.sprite = Icons::Get(icon);
        img.color = color;
        return img;
    };
    // The base is made before the knob, so the knob draws on top. Sizes are fixed here: radius 140
    // gives 280 and 126, and a later change of radius does not resize them.
    if (!background) background = &make("JoystickBase", IconKind::Ring, radius * 2.0f, {1, 1, 1, 0.55f});
    if (!knob) knob = &make("JoystickKnob", IconKind::Circle, radius * 0.9f, {1, 1, 1, 0.9f});
    Show(!hideWhenReleased);
}

void FloatingJoystick::Show(bool on) {
    if (Image* b = background.Get()) b->GetGameObject().SetActive(on);
    if (Image* k = knob.Get()) k->GetGameObject().SetActive(on);
}

void FloatingJoystick::Place(glm::vec2 basePixel, glm::vec2 knobPixel) {
    if (Image* b = background.Get())
        if (auto* rt = b->GetComponent<RectTransform>()) rt->SetScreenPosition(basePixel);
    if (Image* k = knob.Get())
        if (auto* rt = k->GetComponent<RectTransform>()) rt->SetScreenPosition(knobPixel);
}

void FloatingJoystick::ProcessInput(const InputState& s) {
    if (!IsActiveAndEnabled()) return;
    const bool free = !s.pointerConsumed;
    if (s.pointerPressed && free) {
        _held = true;
        _base = s.pointerPosition;
        Show(true);
    }
    // A press counts as a drag too, so the images are placed in the frame they appear.
    if (_held && (s.pointerHeld || s.pointerPressed) && free) {
        const RectTransform* rt = GetComponent<RectTransform>();
        // Pointer positions are in pixels and radius is in canvas units, so the radius is scaled
        // before they are compared.
        const float scale = rt && rt->GetCanvas() ? rt->GetCanvas()->ScaleFactor() : 1.0f;
        const float r = radius * scale;
        const glm::vec2 offset = s.pointerPosition - _base;
        _input = Deflection(offset, r, deadZone);
        const float len = glm::length(offset);
        Place(_base, len > r ? _base + offset * (r / len) : s.pointerPosition);
    }
    // Runs last, so a press and release within one frame ends at zero. A pointer consumed in
    // mid-drag also ends the hold, and only a new press starts another.
    if (_held && (s.pointerReleased || !s.pointerHeld || !free)) {
        _held = false;
        _input = glm::vec2(0.0f);
        if (hideWhenReleased) Show(false);
    }
}

}  // namespace platform
