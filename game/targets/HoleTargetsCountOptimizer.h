#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace platform {
class Camera;
}

// Hides the bodies of targets far outside the camera's view, every
// _iterationsInterval seconds rather than every frame.
class HoleTargetsCountOptimizer : public platform::Component {
public:
    static constexpr float ScreenMargin = 350.0f;  // pixels beyond each screen edge still counted as seen

    void SetIterationsInterval(float seconds) { _iterationsInterval = seconds; }
    // The visibility rule for a point projected to screen pixels.
    static bool IsOnScreen(const glm::vec3& screenPoint, float screenWidth, float screenHeight);

    void OnEnable() override;

private:
    platform::Routine Passes();
    void Pass(const platform::Camera& camera);

    float _iterationsInterval = 0.5f;
    platform::RoutineHandle _passes;
};
