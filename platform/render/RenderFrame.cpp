/*
 * Predicts a frame's draw calls from its lists: grounds count singly, pits, shadows and billboards
 * once per kind, and mesh and quad batches once each unless empty.
 */
#include "platform/render/RenderFrame.h"

namespace platform {

int RenderFrame::CountDrawCalls() const {
    int calls = 1;  // the sky gradient
    calls += static_cast<int>(grounds.size());
    if (!openings.empty()) ++calls;  // every pit in one instanced draw
    for (const MeshBatch& b : meshBatches)
        if (!b.instances.empty()) ++calls;
    if (!shadows.empty()) ++calls;
    if (!billboards.empty()) ++calls;
    for (const QuadBatch& q : worldQuads)
        if (!q.vertices.empty()) ++calls;
    for (const QuadBatch& q : uiQuads)
        if (!q.vertices.empty()) ++calls;
    return calls;
}

}  // namespace platform
