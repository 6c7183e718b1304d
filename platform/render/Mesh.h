#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangle mesh data on the CPU. The GL renderer uploads a mesh once, keyed by
// its identity, so meshes are shared (std::shared_ptr) and never edited after
// they are first drawn.
class Mesh {
public:
    explicit Mesh(std::string name);

    // Unique for the run, unlike an address that a later mesh may reuse.
    std::uint64_t GetId() const { return _id; }

    const std::string& GetName() const { return _name; }
    std::vector<MeshVertex>& Vertices() { return _vertices; }
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    std::vector<std::uint32_t>& Indices() { return _indices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }

    // Axis-aligned bounds of the vertices (zero box for an empty mesh),
    // computed once: meshes are not edited after they are first drawn.
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;
    // The sphere round those bounds: their centre and half their diagonal
    // (what culling measures a moved instance with).
    const glm::vec3& BoundsCentre() const {
        if (!_boundsKnown) ComputeBounds();
        return _centre;
    }
    float BoundsRadius() const {
        if (!_boundsKnown) ComputeBounds();
        return _radius;
    }

    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    // A coarser version drawn when the mesh covers few pixels (or none).
    const std::shared_ptr<const Mesh>& GetLod() const { return _lod; }
    void SetLod(std::shared_ptr<const Mesh> lod) { _lod = std::move(lod); }
    std::uint32_t AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv = {});

private:
    std::string _name;
    std::uint64_t _id;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::shared_ptr<const Mesh> _lod;
    mutable bool _boundsKnown = false;
    mutable glm::vec3 _min{0.0f}, _max{0.0f}, _centre{0.0f};
    mutable float _radius = 0.0f;
    void ComputeBounds() const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace platform
