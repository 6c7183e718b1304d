#pragma once
#include "platform/core/Camera.h"
#include "platform/render/RenderFrame.h"

#include <unordered_map>
#include <vector>

namespace platform {

// Something outside the render layer that adds to each frame (the UI canvas).
class RenderContributor {
public:
    virtual ~RenderContributor() = default;
    virtual void Contribute(RenderFrame& frame, const CameraProjection& camera) = 0;
};

// Gathers the frame from the enabled renderers: mesh renderers batched by mesh
// and material, the ground and its openings, blob shadows, particles, lines and
// world text, then every contributor. Needs no GL, so it is what tests and
// benchmarks measure batching with.
class FrameBuilder {
public:
    // A mesh whose bounding sphere covers fewer pixels (radius) than this is
    // drawn with its coarser version, when it has one.
    static constexpr float LodPixels = 14.0f;

    const RenderFrame& Build(int width, int height);
    void AddContributor(RenderContributor* c) { _contributors.push_back(c); }
    void RemoveContributor(RenderContributor* c);

private:
    RenderFrame _frame;
    std::unordered_map<std::uint64_t, std::size_t> _batchIndex;
    std::vector<RenderContributor*> _contributors;
};

}  // namespace platform
