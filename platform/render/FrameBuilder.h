#pragma once
#include "platform/core/Camera.h"
#include "platform/core/SlabAllocator.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/WorldDrawables.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class Material;
class MeshRenderer;
class Transform;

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
    // What the camera looks through, as far as culling and the choice of
    // coarse meshes depend on it.
    struct View {
        glm::vec4 planes[6];
        glm::vec3 position;
        glm::vec3 forward;
        float nearClip;
        float pixelsAtUnitDepth;
        // The planes by component, padded to eight with planes nothing is
        // outside of, so Sees takes four planes at a time.
        alignas(16) float px[8], py[8], pz[8], pw[8];
        void Arrange();
        // Whether the sphere reaches into the view.
        bool Sees(const glm::vec3& c, float r) const;
    };

    // What one registered mesh renderer gave the last frame, kept in registry
    // order, in one cache line: the loop reads these in a row and touches the
    // renderer only when the registry's stamp for its place changed (a new
    // renderer there, or its mesh, material or offset set). A still crowd
    // then costs no matrix maths: the world pose is reused while the
    // transform's version stays, and the culling and coarse-mesh choice while
    // the view stays too.
    struct MeshSlot {
        std::uint64_t stamp = 0;  // the registry's, when the renderer was read; 0: never
        const Transform* transform = nullptr;
        const Mesh* full = nullptr;  // the renderer's (it keeps it alive), null: draws nothing
        const Material* material = nullptr;
        const Mesh* drawn = nullptr;  // the mesh drawn (full or coarse), null when culled
        std::uint32_t version = 0;    // of the transform, when the pose was taken
        std::uint32_t viewStamp = 0;  // the view `drawn` was chosen in; 0: none
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    static_assert(sizeof(MeshSlot) <= 64);
    // The rest of a slot, read only when the pose is taken or the renderer drawn.
    struct MeshPose {
        glm::mat4 offset{1.0f};
        glm::mat4 model{1.0f};
        std::uint32_t batch = 0;  // where its batch was last; checked before use
        bool affineOffset = true;  // last row 0 0 0 1: the product can leave that row out
    };

    struct BatchKey {
        const Mesh* mesh;
        const void* material;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        std::size_t operator()(const BatchKey& k) const;
    };

    void GatherMeshes(RenderFrame& f, const View& view);
    // The batch of this mesh and material, made when the frame has none yet.
    std::size_t BatchFor(RenderFrame& f, const Mesh* mesh, const void* material);

    RenderFrame _frame;
    // Batches come and go as materials do (a fading prop, a tinted figure):
    // the index's nodes and a dropped batch's instance list are kept for the
    // next one rather than freed.
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash, std::equal_to<BatchKey>,
                       SmallAllocator<std::pair<const BatchKey, std::size_t>>>
        _batchIndex;
    std::vector<MeshBatch> _spareBatches;
    std::vector<MeshSlot> _meshSlots;
    std::vector<MeshPose> _meshPoses;  // same index
    View _view{};
    std::uint32_t _viewStamp = 0;
    WorldDrawables _world;
    std::vector<RenderContributor*> _contributors;
};

}  // namespace platform
