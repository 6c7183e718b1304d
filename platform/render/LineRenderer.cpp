#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= _positions.size()) _positions.resize(static_cast<std::size_t>(index) + 1);
    _positions[static_cast<std::size_t>(index)] = p;
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return _positions;
    std::vector<glm::vec3> out;
    out.reserve(_positions.size());
    for (const glm::vec3& p : _positions) out.push_back(GetTransform().TransformPoint(p));
    return out;
}

}  // namespace platform
