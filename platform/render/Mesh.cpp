#include "platform/render/Mesh.h"

#include <limits>

namespace platform {

glm::vec3 Mesh::BoundsMin() const {
    if (_vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 m(std::numeric_limits<float>::max());
    for (const auto& v : _vertices) m = glm::min(m, v.position);
    return m;
}

glm::vec3 Mesh::BoundsMax() const {
    if (_vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 m(std::numeric_limits<float>::lowest());
    for (const auto& v : _vertices) m = glm::max(m, v.position);
    return m;
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

std::uint32_t Mesh::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    _vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(_vertices.size() - 1);
}

}  // namespace platform
