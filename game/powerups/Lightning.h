#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace platform {
class LightningBolt;
class LineRenderer;
}  // namespace platform

// One bolt: a jagged line between two anchors.
class Lightning : public platform::Component {
public:
    // The bolt effect and the line that draws it; set before Init.
    void Configure(platform::LightningBolt* tool, platform::LineRenderer* lineRenderer) {
        _tool = tool;
        _lineRenderer = lineRenderer;
    }

    // Moves the anchors to the two points and sets the line's width; the
    // bolt flickers from there as a new one does.
    void Init(const glm::vec3& startPoint, const glm::vec3& endPoint, float width);
    // Switches the bolt's object off once `seconds` of game time have passed
    // (its LateUpdate in the frame they are up), so it can be shown again.
    void SwitchOffAfter(float seconds);

    void LateUpdate() override;

private:
    float _offAt = -1.0f;  // game time; below 0: stays on
    platform::LightningBolt* _tool = nullptr;
    platform::LineRenderer* _lineRenderer = nullptr;
};
