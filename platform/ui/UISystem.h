#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/render/FrameBuilder.h"

#include <vector>

#include <glm/glm.hpp>

namespace platform {

class FloatingJoystick;
class Graphic;
class Selectable;

// Routes the pointer through the UI canvases in the input step, before any
// game code runs: a press on a raycast-target graphic is taken from the game
// (its pointer never sees it) and goes to the selectable it belongs to, which
// clicks on a release inside. Then it drives the floating joysticks with
// whatever the UI did not take. In windowed runs it also draws the canvases.
class UISystem : public EngineSystem, public RenderContributor {
public:
    UISystem() = default;
    explicit UISystem(FrameBuilder& builder) : _builder(&builder) { builder.AddContributor(this); }
    ~UISystem() override;

    void OnInput(InputState& state) override;
    // Leaves the renderer before systems are torn down (in any order).
    void OnShutdown() override;
    void Contribute(RenderFrame& frame, const CameraProjection& camera) override;

    // The top-most raycast-target graphic under a screen pixel, or nullptr.
    static Graphic* Raycast(glm::vec2 pixel);

private:
    FrameBuilder* _builder = nullptr;
    Ref<Selectable> _pressed;
    std::vector<FloatingJoystick*> _sticks;  // OnInput's copy of the joysticks
};

}  // namespace platform
