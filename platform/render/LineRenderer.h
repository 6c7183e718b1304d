#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/RenderRegistry.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {

// A polyline drawn as a camera-facing ribbon whose width runs from
// startWidth to endWidth along its length. Every line of a frame is drawn in
// one draw call. `glow` adds a soft, wider halo (the lightning bolt uses it).
class LineRenderer : public Component {
public:
    ~LineRenderer() override { RenderRegistry<LineRenderer>::Remove(this); }

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;  // false: positions are in the object's local space
    float glow = 0.0f;          // halo width as a multiple of the line width; 0 = none
    Color glowColor{0.55f, 0.75f, 1.0f, 0.35f};

    void SetPositions(std::vector<glm::vec3> points) { _positions = std::move(points); }
    // Trades the points for `points` (the old ones left there): a caller that
    // rebuilds the line often keeps both buffers' room.
    void SwapPositions(std::vector<glm::vec3>& points) { _positions.swap(points); }
    const std::vector<glm::vec3>& GetPositions() const { return _positions; }
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    void SetPosition(int index, const glm::vec3& p);
    std::vector<glm::vec3> WorldPositions() const;
    void WorldPositions(std::vector<glm::vec3>& out) const;  // into `out`, reusing its buffer

    void OnEnable() override { RenderRegistry<LineRenderer>::Add(this); }
    void OnDisable() override { RenderRegistry<LineRenderer>::Remove(this); }

private:
    friend class RenderRegistry<LineRenderer>;
    int _registryIndex = -1;
    std::vector<glm::vec3> _positions;
};

}  // namespace platform
