/*
 * Stores a polyline's points and hands them out in world space, converting local ones through the
 * object's transform on each call.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index < 0) return;
    // Writing past the end grows the list: index 4 on two points makes five points, not three.
    if (static_cast<std::size_t>(index) >= _positions.size()) _positions.resize(static_cast<std::size_t>(index) + 1);
    _positions[static_cast<std::size_t>(index)] = p;
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    std::vector<glm::vec3> out;
    WorldPositions(out);
    return out;
}

void LineRenderer::WorldPositions(std::vector<glm::vec3>& out) const {
    if (useWorldSpace) {
        out.assign(_positions.begin(), _positions.end());
        return;
    }
    out.clear();
    for (const glm::vec3& p : _positions) out.push_back(GetTransform().TransformPoint(p));
}

}  // namespace platform
