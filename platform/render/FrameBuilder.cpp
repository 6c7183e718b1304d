#include "platform/render/FrameBuilder.h"

#include "platform/core/Time.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/GroundOpening.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_access.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

namespace platform {

namespace {
// The fewest instances a batch's list grows by (64 of 80 bytes).
constexpr std::size_t MinBatchGrowth = 64;

glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// a * b for two affine matrices (last row 0 0 0 1), as glm's product would
// give it, less the terms that only multiply that row's zeros. With SSE the
// four rows of a column go in one instruction, in the same order of sums, so
// the values are the same either way (every part that moved takes one a
// frame).
inline glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 m;
#if defined(__SSE2__)
    const __m128 a0 = _mm_loadu_ps(&a[0][0]), a1 = _mm_loadu_ps(&a[1][0]), a2 = _mm_loadu_ps(&a[2][0]);
    for (int c = 0; c < 3; ++c) {
        const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(b[c][0])), _mm_mul_ps(a1, _mm_set1_ps(b[c][1]))),
                                      _mm_mul_ps(a2, _mm_set1_ps(b[c][2])));
        _mm_storeu_ps(&m[c][0], sum);
    }
    const __m128 t = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(b[3][0])), _mm_mul_ps(a1, _mm_set1_ps(b[3][1]))),
                                           _mm_mul_ps(a2, _mm_set1_ps(b[3][2]))),
                                _mm_loadu_ps(&a[3][0]));
    _mm_storeu_ps(&m[3][0], t);
#else
    m[0] = a[0] * b[0][0] + a[1] * b[0][1] + a[2] * b[0][2];
    m[1] = a[0] * b[1][0] + a[1] * b[1][1] + a[2] * b[1][2];
    m[2] = a[0] * b[2][0] + a[1] * b[2][1] + a[2] * b[2][2];
    m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
#endif
    return m;
}
}  // namespace

void FrameBuilder::View::Arrange() {
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 p = i < 6 ? planes[i] : glm::vec4(0.0f, 0.0f, 0.0f, std::numeric_limits<float>::max());
        px[i] = p.x, py[i] = p.y, pz[i] = p.z, pw[i] = p.w;
    }
}

bool FrameBuilder::View::Sees(const glm::vec3& c, float r) const {
#if defined(__SSE2__)
    // The same sums as glm::dot(plane.xyz, c) + plane.w, in the same order.
    const __m128 x = _mm_set1_ps(c.x), y = _mm_set1_ps(c.y), z = _mm_set1_ps(c.z), limit = _mm_set1_ps(-r);
    for (int i = 0; i < 8; i += 4) {
        const __m128 d = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(px + i), x), _mm_mul_ps(_mm_load_ps(py + i), y)),
                                               _mm_mul_ps(_mm_load_ps(pz + i), z)),
                                    _mm_load_ps(pw + i));
        if (_mm_movemask_ps(_mm_cmplt_ps(d, limit))) return false;
    }
    return true;
#else
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
#endif
}

void FrameBuilder::RemoveContributor(RenderContributor* c) {
    _contributors.erase(std::remove(_contributors.begin(), _contributors.end(), c), _contributors.end());
}

std::size_t FrameBuilder::BatchKeyHash::operator()(const BatchKey& k) const {
    return std::hash<const void*>{}(k.mesh) * 1000003u ^ std::hash<const void*>{}(k.material);
}

std::size_t FrameBuilder::BatchFor(RenderFrame& f, const Mesh* mesh, const void* material) {
    const BatchKey key{mesh, material};
    if (auto it = _batchIndex.find(key); it != _batchIndex.end()) return it->second;
    const std::size_t index = f.meshBatches.size();
    if (_spareBatches.empty()) {
        f.meshBatches.emplace_back();
    } else {
        f.meshBatches.push_back(std::move(_spareBatches.back()));
        _spareBatches.pop_back();
    }
    MeshBatch& b = f.meshBatches.back();
    b.mesh = mesh;
    b.materialKey = material;
    _batchIndex.emplace(key, index);
    return index;
}

void FrameBuilder::GatherMeshes(RenderFrame& f, const View& view) {
    const bool sameView = std::equal(std::begin(view.planes), std::end(view.planes), std::begin(_view.planes)) &&
                          view.position == _view.position && view.forward == _view.forward &&
                          view.nearClip == _view.nearClip && view.pixelsAtUnitDepth == _view.pixelsAtUnitDepth;
    if (!sameView || _viewStamp == 0) {
        _view = view;
        if (++_viewStamp == 0) ++_viewStamp;  // 0 stays "never chosen"
    }

    f.culled = 0;
    const auto frame = static_cast<std::uint16_t>(Time::FrameCount());
    const std::vector<MeshRenderer*>& items = RenderRegistry<MeshRenderer>::Items();
    const std::vector<std::uint64_t>& stamps = RenderRegistry<MeshRenderer>::ItemStamps();
    _meshSlots.resize(items.size());
    _meshPoses.resize(items.size());
    // The slots are read in a row, the transforms lie apart in memory: asking
    // for a transform's first line (its version and gathering marks) a few
    // slots ahead hides most of the wait for it.
    constexpr std::size_t Ahead = 8;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + Ahead < items.size() && _meshSlots[i + Ahead].transform)
            __builtin_prefetch(_meshSlots[i + Ahead].transform);
        MeshSlot& s = _meshSlots[i];
        if (s.stamp != stamps[i]) {
            const MeshRenderer* r = items[i];
            s.stamp = stamps[i];
            s.transform = &r->GetTransform();
            s.full = r->GetMesh().get();
            s.material = r->GetSharedMaterial().get();
            s.version = s.transform->GetVersion() - 1;  // the pose is to be taken
            MeshPose& pose = _meshPoses[i];
            pose.offset = r->GetMeshOffset();
            pose.affineOffset = glm::row(pose.offset, 3) == glm::vec4(0, 0, 0, 1);
        }
        if (!s.full || !s.material) continue;
        const std::uint32_t version = s.transform->GetVersion();
        if (s.version != version) {
            MeshPose& pose = _meshPoses[i];
            const glm::mat4 model = pose.affineOffset ? AffineProduct(s.transform->GetLocalToWorldMatrix(), pose.offset)
                                                      : s.transform->GetLocalToWorldMatrix() * pose.offset;
            s.centre = glm::vec3(model * glm::vec4(s.full->BoundsCentre(), 1.0f));
            // The longest axis, one square root for three (the root keeps the order,
            // so this is the longest of the three lengths exactly).
            const glm::vec3 x(model[0]), y(model[1]), z(model[2]);
            const float scale = std::sqrt(std::max({glm::dot(x, x), glm::dot(y, y), glm::dot(z, z)}));
            s.radius = s.full->BoundsRadius() * scale;
            pose.model = model;
            s.version = version;
            s.viewStamp = 0;
        }
        if (s.viewStamp != _viewStamp) {
            s.viewStamp = _viewStamp;
            s.drawn = nullptr;
            if (view.Sees(s.centre, s.radius)) {
                s.drawn = s.full;
                if (const Mesh* coarse = s.full->GetLod().get()) {
                    const float depth = std::max(glm::dot(s.centre - view.position, view.forward), view.nearClip);
                    if (s.radius * view.pixelsAtUnitDepth / depth < LodPixels) s.drawn = coarse;
                }
            }
        }
        s.transform->MarkGathered(frame, s.drawn != nullptr);
        if (!s.drawn) {
            ++f.culled;
            continue;
        }
        MeshPose& pose = _meshPoses[i];
        const Material& mat = *s.material;
        if (pose.batch >= f.meshBatches.size() || f.meshBatches[pose.batch].mesh != s.drawn ||
            f.meshBatches[pose.batch].materialKey != &mat)
            pose.batch = static_cast<std::uint32_t>(BatchFor(f, s.drawn, &mat));
        MeshBatch& b = f.meshBatches[pose.batch];
        // Every instance of a batch has its material: its first one says how the batch draws.
        if (b.instances.empty()) {
            b.texture = mat.GetMainTexture().get();
            b.shading = mat.GetShading();
            b.translucent = mat.GetColor().a < 0.999f;
        }
        // Lists grow in large steps: a batch climbing from its first few
        // instances as the view widens would otherwise grow in a quiet frame.
        if (b.instances.size() == b.instances.capacity())
            b.instances.reserve(std::max<std::size_t>(MinBatchGrowth, 2 * b.instances.capacity()));
        b.instances.push_back({pose.model, ToVec4(mat.GetColor())});
    }
    // Drop batches that drew nothing this frame (their mesh or material may be gone).
    if (std::any_of(f.meshBatches.begin(), f.meshBatches.end(), [](const MeshBatch& b) { return b.instances.empty(); })) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < f.meshBatches.size(); ++i)
            if (!f.meshBatches[i].instances.empty()) {
                if (kept != i) std::swap(f.meshBatches[kept], f.meshBatches[i]);
                ++kept;
            }
        for (std::size_t i = kept; i < f.meshBatches.size(); ++i) {
            MeshBatch& spare = _spareBatches.emplace_back(std::move(f.meshBatches[i]));
            spare.instances.clear();
        }
        f.meshBatches.erase(f.meshBatches.begin() + static_cast<std::ptrdiff_t>(kept), f.meshBatches.end());
        _batchIndex.clear();
        for (std::size_t i = 0; i < f.meshBatches.size(); ++i)
            _batchIndex.emplace(BatchKey{f.meshBatches[i].mesh, f.meshBatches[i].materialKey}, i);
    }
}

const RenderFrame& FrameBuilder::Build(int width, int height) {
    RenderFrame& f = _frame;
    f.width = width;
    f.height = height;
    f.grounds.clear();
    f.openings.clear();
    f.shadows.clear();
    f.billboards.clear();
    _world.Recycle(f.worldQuads);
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
    View view;
    const glm::mat4 vp = f.projection * f.view;
    for (int i = 0; i < 3; ++i) {
        const glm::vec4 row(vp[0][i], vp[1][i], vp[2][i], vp[3][i]);
        const glm::vec4 w(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
        view.planes[i * 2] = w + row;
        view.planes[i * 2 + 1] = w - row;
    }
    for (glm::vec4& p : view.planes) p /= glm::length(glm::vec3(p));
    view.Arrange();
    view.position = cam.position;
    view.forward = cam.rotation * glm::vec3(0, 0, 1);
    view.nearClip = cam.nearClip;
    // Pixels a world unit covers at unit depth: for choosing coarser meshes.
    view.pixelsAtUnitDepth = cam.height / (2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
    GatherMeshes(f, view);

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
        // The disc lies within the sphere of its radius: off screen, it is left out.
        if (!view.Sees({p.x, BlobShadow::groundHeight, p.z}, radius)) continue;
        f.shadows.push_back({{p.x, BlobShadow::groundHeight, p.z}, radius, s->strength * fade});
    }

    _world.Append(f, cam);
    for (RenderContributor* c : _contributors) c->Contribute(f, cam);
    return f;
}

}  // namespace platform
