#include "game/hole/HoleViewClearer.h"

#include <algorithm>
#include <cmath>

#include "game/hole/Hole.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"

using namespace platform;

namespace {

// Whether the segment a..b meets the box lo..hi (slabs).
bool SegmentMeetsBox(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi) {
    const glm::vec3 d = b - a;
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-6f) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        float u = (lo[i] - a[i]) / d[i], v = (hi[i] - a[i]) / d[i];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

void HoleViewClearer::Configure(Transform* scenery, float holeRadius) {
    _scenery.Reset(scenery ? &scenery->GetGameObject() : nullptr);
    _holeRadius = holeRadius;
}

bool HoleViewClearer::Bound(const MeshRenderer& piece, glm::vec3& centre, float& radius) {
    const MeshPtr& mesh = piece.GetMesh();
    if (!mesh) return false;
    const glm::mat4 model = piece.GetTransform().GetLocalToWorldMatrix() * piece.GetMeshOffset();
    const glm::vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
    const glm::vec3 x(model[0]), y(model[1]), z(model[2]);
    const float scale = std::sqrt(std::max({glm::dot(x, x), glm::dot(y, y), glm::dot(z, z)}));
    centre = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1.0f));
    radius = glm::length(hi - lo) * 0.5f * scale;
    return true;
}

bool HoleViewClearer::NearSight(glm::vec3 centre, float radius, glm::vec3 eye, glm::vec3 holeCentre, float holeRadius) {
    // Every sight line stays within r of the one to the centre: a piece whose
    // bounding sphere lies farther from that one hides none (most of a
    // level's props, every frame), and is told so without the inverse.
    const float reach = radius + 0.8f * holeRadius;
    const glm::vec3 line = holeCentre - eye;
    const float along = glm::dot(line, line) > 0.0f ? std::clamp(glm::dot(centre - eye, line) / glm::dot(line, line), 0.0f, 1.0f) : 0.0f;
    const glm::vec3 nearest = eye + along * line;
    return glm::dot(centre - nearest, centre - nearest) <= reach * reach;
}

bool HoleViewClearer::MeetsSight(const MeshRenderer& piece, glm::vec3 eye, glm::vec3 holeCentre, float holeRadius) {
    const glm::mat4 model = piece.GetTransform().GetLocalToWorldMatrix() * piece.GetMeshOffset();
    const glm::vec3 lo = piece.GetMesh()->BoundsMin(), hi = piece.GetMesh()->BoundsMax();
    const float r = 0.8f * holeRadius;
    // Into the mesh's own space, where its bounds are a box.
    const glm::mat4 toMesh = glm::inverse(model);
    const glm::vec3 e = glm::vec3(toMesh * glm::vec4(eye, 1.0f));
    for (const glm::vec3 off : {glm::vec3(0), glm::vec3(r, 0, 0), glm::vec3(-r, 0, 0), glm::vec3(0, 0, r),
                                glm::vec3(0, 0, -r)}) {
        const glm::vec3 p = glm::vec3(toMesh * glm::vec4(holeCentre + off, 1.0f));
        if (SegmentMeetsBox(e, p, lo, hi)) return true;
    }
    return false;
}

bool HoleViewClearer::Hides(const MeshRenderer& piece, glm::vec3 eye, glm::vec3 holeCentre, float holeRadius) {
    glm::vec3 centre;
    float radius = 0.0f;
    return Bound(piece, centre, radius) && NearSight(centre, radius, eye, holeCentre, holeRadius) &&
           MeetsSight(piece, eye, holeCentre, holeRadius);
}

void HoleViewClearer::LateUpdate() {
    if (_propLayer < 0) _propLayer = LayerMask::NameToLayer("Prop");
    const Camera* camera = Camera::Main();
    const Hole* hole = Hole::Instance();
    GameObject* scenery = _scenery.Get();
    if (!camera || !hole || !scenery) return;
    const glm::vec3 eye = camera->GetTransform().GetPosition();
    const glm::vec3 centre = hole->GetTransform().GetPosition();
    // The opening grows with the size upgrade; the trigger knows its size.
    const float radius = hole->HoleRealSize() > 0.0f ? 0.5f * hole->HoleRealSize() : _holeRadius;

    // The lists keep their room from frame to frame: this runs every frame.
    _pieces.clear();
    scenery->GetComponentsInChildren(_pieces);
    _hiding.clear();
    // A piece's bounding sphere is measured again only when its transform or
    // what it draws changed (props mostly stand still).
    _bounds.resize(_pieces.size());
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        MeshRenderer* piece = _pieces[i];
        if (piece->GetGameObject().GetLayer() != _propLayer) continue;
        PieceBound& b = _bounds[i];
        const std::uint64_t stamp = RenderRegistry<MeshRenderer>::StampOf(piece);
        const std::uint32_t version = piece->GetTransform().GetVersion();
        if (stamp == 0 || b.stamp != stamp || b.version != version) {
            b.stamp = stamp;
            b.version = version;
            b.drawn = Bound(*piece, b.centre, b.radius);
        }
        if (b.drawn && NearSight(b.centre, b.radius, eye, centre, radius) && MeetsSight(*piece, eye, centre, radius))
            _hiding.push_back(piece);
    }

    // Pieces of one prop fade together: a half-faded tree reads as broken.
    _props.clear();
    for (MeshRenderer* piece : _hiding)
        if (std::find(_props.begin(), _props.end(), &piece->GetGameObject()) == _props.end())
            _props.push_back(&piece->GetGameObject());
    std::vector<MeshRenderer*>& fading = _fading;
    fading.clear();
    for (GameObject* prop : _props) prop->GetComponents(fading);

    const float step = Time::DeltaTime() * (1.0f - FadedAlpha) / FadeSeconds;
    for (MeshRenderer* piece : fading) {
        auto it = std::find_if(_faded.begin(), _faded.end(), [piece](const Faded& f) { return f.piece.Get() == piece; });
        if (it == _faded.end()) {
            Faded f;
            f.piece.Reset(piece);
            f.shared = piece->GetSharedMaterial();
            f.own = f.shared ? TranslucentCopy(f.shared) : nullptr;
            if (f.own) piece->SetSharedMaterial(f.own);
            _faded.push_back(std::move(f));
            it = _faded.end() - 1;
        }
        it->alpha = std::max(FadedAlpha, it->alpha - step);
    }
    // The rest come back; at full opacity they share their material again (one instanced draw).
    std::erase_if(_faded, [&](Faded& f) {
        MeshRenderer* piece = f.piece.Get();
        if (!piece) {  // replaced with its level
            Spare(f);
            return true;
        }
        const bool stillFading = std::find(fading.begin(), fading.end(), piece) != fading.end();
        if (!stillFading) f.alpha = std::min(1.0f, f.alpha + step);
        if (f.own && f.shared) {
            Color c = f.shared->GetColor();
            c.a *= f.alpha;
            f.own->SetColor(c);
        }
        if (stillFading || f.alpha < 1.0f) return false;
        piece->SetSharedMaterial(f.shared);
        Spare(f);
        return true;
    });
}

MaterialPtr HoleViewClearer::TranslucentCopy(const MaterialPtr& shared) {
    auto it = std::find_if(_spares.begin(), _spares.end(), [&](const Faded& s) { return s.shared == shared; });
    if (it == _spares.end()) return shared->Clone();
    MaterialPtr own = std::move(it->own);
    // Swap with the last: the list keeps its room.
    if (it != _spares.end() - 1) *it = std::move(_spares.back());
    _spares.pop_back();
    // The shared material may have changed since the copy was last in use.
    own->SetColor(shared->GetColor());
    own->SetMainTexture(shared->GetMainTexture());
    own->SetShading(shared->GetShading());
    return own;
}

void HoleViewClearer::Spare(Faded& f) {
    if (!f.own || !f.shared) return;
    Faded& s = _spares.emplace_back();
    s.shared = std::move(f.shared);
    s.own = std::move(f.own);
}
