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

    // Moves the anchors to the two points and sets the line's width.
    void Init(const glm::vec3& startPoint, const glm::vec3& endPoint, float width);

private:
    platform::LightningBolt* _tool = nullptr;
    platform::LineRenderer* _lineRenderer = nullptr;
};
