#include "platform/render/FrameBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/GroundOpening.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldDrawables.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

namespace {
glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

void FrameBuilder::RemoveContributor(RenderContributor* c) {
    _contributors.erase(std::remove(_contributors.begin(), _contributors.end(), c), _contributors.end());
}

const RenderFrame& FrameBuilder::Build(int width, int height) {
    RenderFrame& f = _frame;
    f.width = width;
    f.height = height;
    f.grounds.clear();
    f.openings.clear();
    f.shadows.clear();
    f.billboards.clear();
    f.worldQuads.clear();
    f.uiQuads.clear();
    for (MeshBatch& b : f.meshBatches) b.instances.clear();

    CameraProjection cam;
    cam.width = static_cast<float>(width);
    cam.height = static_cast<float>(height);
    if (Camera* main = Camera::Main()) {
        cam = main->GetProjection();
        cam.width = static_cast<float>(width);
        cam.height = static_cast<float>(height);
        f.clearColor = ToVec4(main->backgroundColor);
        f.horizonColor = ToVec4(main->horizonColor);
        f.fogStart = main->fogStart;
        f.fogEnd = main->fogEnd;
    }
    if (DirectionalLight* sun = DirectionalLight::Main()) {
        f.light.direction = sun->GetTransform().Forward();
        f.light.sunColor = ToVec4(sun->color) * sun->intensity;
        f.light.skyColor = ToVec4(sun->skyColor);
        f.light.groundColor = ToVec4(sun->groundColor);
        f.light.ambient = sun->ambientIntensity;
    }
    f.view = cam.View();
    f.projection = cam.Projection();
    f.cameraPosition = cam.position;

    // Frustum planes (Gribb-Hartmann) for culling whole instances by a
    // bounding sphere: a big crowd mostly stands off screen.
    const glm::mat4 vp = f.projection * f.view;
    glm::vec4 planes[6];
    for (int i = 0; i < 3; ++i) {
        const glm::vec4 row(vp[0][i], vp[1][i], vp[2][i], vp[3][i]);
        const glm::vec4 w(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
        planes[i * 2] = w + row;
        planes[i * 2 + 1] = w - row;
    }
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    auto visible = [&](const glm::vec3& c, float r) {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    };
    f.culled = 0;

    // Pixels a world unit covers at unit depth: for choosing coarser meshes.
    const float pixelsAtUnitDepth = cam.height / (2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
    const glm::vec3 camForward = cam.rotation * glm::vec3(0, 0, 1);
    for (MeshRenderer* r : RenderRegistry<MeshRenderer>::Items()) {
        const MeshPtr& full = r->GetMesh();
        const MaterialPtr& mat = r->GetSharedMaterial();
        if (!full || !mat) continue;
        const glm::mat4 model = r->GetTransform().GetLocalToWorldMatrix() * r->meshOffset;
        const glm::vec3 lo = full->BoundsMin(), hi = full->BoundsMax();
        const glm::vec3 centre = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1.0f));
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
        const float radius = glm::length(hi - lo) * 0.5f * scale;
        if (!visible(centre, radius)) {
            ++f.culled;
            continue;
        }
        const Mesh* mesh = full.get();
        if (full->GetLod()) {
            const float depth = std::max(glm::dot(centre - cam.position, camForward), cam.nearClip);
            if (radius * pixelsAtUnitDepth / depth < LodPixels) mesh = full->GetLod().get();
        }
        // Batch key: the mesh and the material, by identity.
        const std::uint64_t key = std::hash<const void*>{}(mesh) * 1000003u ^ std::hash<const void*>{}(mat.get());
        auto it = _batchIndex.find(key);
        std::size_t index;
        if (it == _batchIndex.end() || f.meshBatches[it->second].mesh != mesh ||
            f.meshBatches[it->second].materialKey != mat.get()) {
            index = f.meshBatches.size();
            MeshBatch b;
            b.mesh = mesh;
            b.materialKey = mat.get();
            f.meshBatches.push_back(std::move(b));
            _batchIndex[key] = index;
        } else {
            index = it->second;
        }
        MeshBatch& b = f.meshBatches[index];
        b.texture = mat->GetMainTexture().get();
        b.shading = mat->GetShading();
        b.translucent = mat->GetColor().a < 0.999f;
        b.instances.push_back({model, ToVec4(mat->GetColor())});
    }
    // Drop batches that drew nothing this frame (their mesh or material may be gone).
    if (std::any_of(f.meshBatches.begin(), f.meshBatches.end(), [](const MeshBatch& b) { return b.instances.empty(); })) {
        std::erase_if(f.meshBatches, [](const MeshBatch& b) { return b.instances.empty(); });
        _batchIndex.clear();
        for (std::size_t i = 0; i < f.meshBatches.size(); ++i) {
            const MeshBatch& b = f.meshBatches[i];
            _batchIndex[std::hash<const void*>{}(b.mesh) * 1000003u ^ std::hash<const void*>{}(b.materialKey)] = i;
        }
    }

    for (GroundRenderer* g : RenderRegistry<GroundRenderer>::Items()) {
        GroundDraw d;
        d.model = g->GetTransform().GetLocalToWorldMatrix();
        d.color = g->GetSharedMaterial() ? ToVec4(g->GetSharedMaterial()->GetColor()) : glm::vec4(0.9f, 0.9f, 0.9f, 1.0f);
        d.lineColor = ToVec4(g->tileColor);
        d.tileSize = g->tileSize;
        f.grounds.push_back(d);
    }
    for (GroundOpening* o : RenderRegistry<GroundOpening>::Items()) {
        const float r = o->WorldRadius();
        if (r <= 0.0f) continue;
        f.openings.push_back({o->GetTransform().GetPosition(), r, o->depth, ToVec4(o->rimColor), o->rimWidth * r});
    }
    for (BlobShadow* s : RenderRegistry<BlobShadow>::Items()) {
        const glm::vec3 p = s->Followed().GetPosition();
        const float h = p.y - BlobShadow::groundHeight;
        if (h < -0.05f) continue;  // fallen below the ground
        const float fade = s->fadeHeight > 0.0f ? std::clamp(1.0f - h / s->fadeHeight, 0.0f, 1.0f) : 1.0f;
        if (fade <= 0.0f) continue;
        const float radius = s->radius * std::abs(s->GetTransform().GetLossyScale().x);
        f.shadows.push_back({{p.x, BlobShadow::groundHeight, p.z}, radius, s->strength * fade});
    }

    WorldDrawables::Append(f, cam);
    for (RenderContributor* c : _contributors) c->Contribute(f, cam);
    return f;
}

}  // namespace platform
