#pragma once
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace platform {

// Everything one frame draws, gathered from the scene's components by the
// render system and handed to the GL backend. Keeping this a plain value lets
// the gathering (and its batching) run and be tested without a GL context.

struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
};

enum class MeshShading : std::uint8_t { Lit = 0, Unlit = 1, Pit = 2 };

// All instances of one mesh with one material: one draw call.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    const void* materialKey = nullptr;  // identity of the material, for batching
    const Texture* texture = nullptr;
    MeshShading shading = MeshShading::Lit;
    bool translucent = false;  // drawn blended, after everything solid
    std::vector<MeshInstance> instances;
};

struct GroundDraw {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 lineColor;  // tile pattern tint
    float tileSize = 2.0f;
};

// An opening in the ground: xz centre, the ground height, radius.
struct OpeningDraw {
    glm::vec3 centre;
    float radius;
    float depth;
    glm::vec4 rimColor{0.0f};
    float rimWidth = 0.0f;  // world units
};

struct BlobShadowInstance {
    glm::vec3 position;  // on the ground
    float radius;
    float alpha;
};

// A camera-facing particle.
struct BillboardInstance {
    glm::vec3 position;
    float size;
    glm::vec4 color;
    float rotation;  // radians, in the screen plane
    float shape;     // 0 soft disc, 1 square (confetti), 2 star-ish spark
};

// A vertex of the textured-quad pipeline, shared by world text, world sprites,
// lines and the UI canvas. `params.x` selects the fill:
//   0 solid colour, 1 sprite texture, 2 glyph coverage (font atlas),
//   3 rounded rectangle (uv = local pixels from the centre; params.yzw = half
//     width, half height, corner radius),
//   4 ring (uv in -1..1; params.y = inner radius share, params.z = empty arc in
//     degrees measured from the top, clockwise).
struct QuadVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 params;
};

// A run of quad-pipeline triangles with one texture: one draw call.
struct QuadBatch {
    const Texture* texture = nullptr;  // for mode 1; the font atlas is bound separately
    bool depthTest = true;
    std::vector<QuadVertex> vertices;  // triangles
};

struct LightSettings {
    glm::vec3 direction{-0.35f, -0.85f, 0.4f};  // towards which the light travels
    glm::vec4 sunColor{1.0f, 0.97f, 0.92f, 1.0f};
    glm::vec4 skyColor{0.78f, 0.86f, 1.0f, 1.0f};
    glm::vec4 groundColor{0.55f, 0.5f, 0.6f, 1.0f};
    float ambient = 0.55f;
};

struct RenderFrame {
    int width = 0, height = 0;
    glm::vec4 clearColor{0.55f, 0.82f, 0.98f, 1.0f};
    glm::vec4 horizonColor{0.86f, 0.95f, 1.0f, 1.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    LightSettings light;
    float fogStart = 40.0f, fogEnd = 120.0f;

    std::vector<GroundDraw> grounds;
    std::vector<OpeningDraw> openings;
    std::vector<MeshBatch> meshBatches;
    std::vector<BlobShadowInstance> shadows;
    std::vector<BillboardInstance> billboards;
    std::vector<QuadBatch> worldQuads;  // lines, world text, world sprites, in drawing order
    std::vector<QuadBatch> uiQuads;     // screen pixels, origin lower-left
    const Texture* fontAtlas = nullptr;
    int culled = 0;  // mesh instances left out as off screen

    // Draw calls this frame will make (ground, pits, batches, ...), for stats.
    int CountDrawCalls() const;
};

}  // namespace platform
