#pragma once
#include "platform/core/Camera.h"
#include "platform/render/RenderFrame.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {

class LineRenderer;
class SpriteRenderer;
class TextMesh;

// Turns the world-space effects (particles, lines, sprites, world text) into
// the frame's billboards and quad batches. Keeps its working buffers and the
// frame's emptied quad batches from one frame to the next, so a steady frame
// allocates nothing.
class WorldDrawables {
public:
    void Append(RenderFrame& frame, const CameraProjection& camera);
    // Empties `batches`, keeping their vertex buffers for the next Append.
    void Recycle(std::vector<QuadBatch>& batches);

private:
    QuadBatch& BatchFor(RenderFrame& f, const Texture* tex, bool depth);
    // Fills the sides and the run along the length of the line whose world
    // points are _points[first, first + count); false when it draws nothing.
    bool LineGeometry(std::size_t first, std::size_t count, const glm::vec3& eye);

    struct Item {
        int order;
        std::size_t index;  // enable order, for a stable sort without a buffer
        SpriteRenderer* sprite;
        TextMesh* text;
    };
    std::vector<QuadBatch> _spare;
    std::vector<QuadVertex> _lineVertices;
    // The frame's lines, their points, sides and runs one after the other.
    struct LineSpan {
        const LineRenderer* renderer;
        std::size_t first, count;
    };
    std::vector<LineSpan> _lines;
    std::vector<glm::vec3> _points, _sides;
    std::vector<float> _along;
    std::vector<Item> _items;
};

}  // namespace platform
