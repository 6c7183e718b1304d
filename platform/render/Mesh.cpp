/*
 * Gives each mesh a run-wide id and caches its bounds. Adding a vertex or triangle drops the
 * cache, and the next bounds getter rebuilds it; edits made through Vertices() do not, so they
 * belong before the first bounds query.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <limits>

namespace platform {

namespace {
std::atomic<std::uint64_t> g_nextMeshId{1};
}  // namespace

Mesh::Mesh(std::string name) : _name(std::move(name)), _id(g_nextMeshId++) {}

void Mesh::ComputeBounds() const {
    _boundsKnown = true;
    // An empty mesh skips the loop and keeps its zero box, not the inverted limits set below.
    if (!_vertices.empty()) {
        _min = glm::vec3(std::numeric_limits<float>::max());
        _max = glm::vec3(std::numeric_limits<float>::lowest());
        for (const auto& v : _vertices) {
            _min = glm::min(_min, v.position);
            _max = glm::max(_max, v.position);
        }
    }
    _centre = (_min + _max) * 0.5f;
    // Half the diagonal reaches the corners: about 0.87 for a unit box.
    _radius = glm::length(_max - _min) * 0.5f;
}

glm::vec3 Mesh::BoundsMin() const {
    if (!_boundsKnown) ComputeBounds();
    return _min;
}

glm::vec3 Mesh::BoundsMax() const {
    if (!_boundsKnown) ComputeBounds();
    return _max;
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    _boundsKnown = false;
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

std::uint32_t Mesh::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    _boundsKnown = false;
    _vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(_vertices.size() - 1);
}

}  // namespace platform
