#include "game/targets/RagdollDetail.h"

#include <algorithm>

#include "game/hole/Helper.h"
#include "game/hole/Hole.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/targets/HoleTarget.h"
#include "platform/core/Camera.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace platform;

namespace {

// One director per scene; a plain handle, so a destroyed one reads as none.
Ref<RagdollDetailDirector>& CurrentRef() {
    static Ref<RagdollDetailDirector> current;
    return current;
}

constexpr float FigureHeight = 1.84f;  // at scale 1
// Within this much of the figure's height beyond an opening's rim, a figure
// ranks the higher the nearer it is: it is about to fall in.
constexpr float NearAHole = 2.0f;
// Seconds after a fall in which a figure still counts as just knocked down.
constexpr float FreshFall = 1.0f;
// Keeps a figure at its detail unless another one ranks clearly better, so
// that two figures of about the same rank do not trade places every frame.
constexpr float KeepFull = 0.3f, KeepReduced = 0.15f;

}  // namespace

RagdollDetailDirector* RagdollDetailDirector::Current() { return CurrentRef().Get(); }

void RagdollDetailDirector::Awake() {
    if (!CurrentRef()) CurrentRef().Reset(this);
}

void RagdollDetailDirector::OnDestroy() {
    if (CurrentRef().Get() == this) CurrentRef().Reset();
}

RagdollDetailDirector::HolePlace RagdollDetailDirector::PlaceAtHoles(const HoleTarget& target) {
    const glm::vec3 body = target.HipBonePosition();
    const float height = FigureHeight * target.GetTransform().GetLossyScale().x;
    HolePlace place{false, false, 1e9f};
    Hole::ForEach([&](Hole& hole) {
        const UnderGroundTargetTrigger* under = hole.UnderGroundTrigger();
        const float radius = under ? under->OpeningWorldRadius() : 0.0f;
        const glm::vec3 centre = hole.Position();
        const float d = glm::length(glm::vec2(body.x - centre.x, body.z - centre.z));
        if (d < radius) {
            // Deep in the pit it is out of sight, on its way to be counted.
            if (body.y > Helper::GetGroundY() - height) place.overOpening = true;
            else place.deepInPit = true;
        }
        place.beyondRim = std::min(place.beyondRim, std::max(0.0f, d - radius) / height);
    });
    return place;
}

bool RagdollDetailDirector::IsAtAHole(const HoleTarget& target) { return PlaceAtHoles(target).overOpening; }

RagdollDetailDirector::Sight RagdollDetailDirector::FrameSight() {
    Sight sight;
    if (const Camera* camera = Camera::Main()) {
        const CameraProjection projection = camera->GetProjection();
        sight.camera = true;
        sight.view = projection.View();
        sight.projection = projection.Projection();
    }
    sight.now = Time::GetTime();
    return sight;
}

float RagdollDetailDirector::Rank(const HoleTarget& target) { return Rank(target, FrameSight()); }

float RagdollDetailDirector::Rank(const HoleTarget& target, const Sight& sight) {
    if (target.IsCollected()) return -100.0f;  // under the ground: nobody sees it
    const HolePlace place = PlaceAtHoles(target);
    if (place.overOpening) return OverAnOpening;
    if (place.deepInPit) return -50.0f;
    float rank = 3.0f * (1.0f - std::min(1.0f, place.beyondRim / NearAHole));
    if (sight.camera) {
        const glm::vec3 v =
            CameraProjection::WorldToViewportPoint(sight.view, sight.projection, target.HipBonePosition());
        if (v.z <= 0.0f || v.x < -0.1f || v.x > 1.1f || v.y < -0.1f || v.y > 1.1f) {
            rank -= 10.0f;
        } else {
            // 2 at the screen's middle, 0 at its edge.
            const float fromMiddle = glm::length(glm::vec2(v.x - 0.5f, v.y - 0.5f));
            rank += 2.0f * (1.0f - std::min(1.0f, 2.0f * fromMiddle));
        }
    }
    const float age = sight.now - target.RagdollSince();
    if (age < FreshFall) rank += 1.5f * (1.0f - age / FreshFall);
    // At rest, a stiff figure looks the same as a full one.
    if (target.IsRagdollResting()) rank -= 3.0f;
    // Dragged along by the magnet, its limbs are a blur until it nears the hole.
    if (target.IsBeingPulled()) rank -= 1.0f;
    return rank;
}

void RagdollDetailDirector::NoteAdded(int bodies) {
    if (_frame != Time::FrameCount()) {
        _frame = Time::FrameCount();
        _bodiesAddedThisFrame = 0;
    }
    _bodiesAddedThisFrame += bodies;
}

int RagdollDetailDirector::CountAt(RagdollDetail detail) const {
    int n = 0;
    for (const Entry& e : _ragdolls) {
        const HoleTarget* t = e.target.Get();
        n += t && t->State() == HoleTargetState::Ragdoll && t->Detail() == detail ? 1 : 0;
    }
    return n;
}

RagdollDetail RagdollDetailDirector::DetailForNewRagdoll(HoleTarget& target) {
    NoteAdded(0);
    RagdollDetail detail = RagdollDetail::Stiff;
    const auto fits = [&](RagdollDetail d) {
        return _bodiesAddedThisFrame + target.BodiesAt(d) <= _budget.bodiesPerFrame;
    };
    if (CountAt(RagdollDetail::Full) < _budget.full && fits(RagdollDetail::Full)) {
        detail = RagdollDetail::Full;
    } else if (CountAt(RagdollDetail::Reduced) < _budget.reduced && fits(RagdollDetail::Reduced)) {
        detail = RagdollDetail::Reduced;
    }
    NoteAdded(target.BodiesAt(detail));
    _ragdolls.push_back(Entry{Ref<HoleTarget>(&target), 0.0f, _falls++});
    return detail;
}

void RagdollDetailDirector::Prune() {
    _ragdolls.erase(std::remove_if(_ragdolls.begin(), _ragdolls.end(),
                                   [](const Entry& e) {
                                       const HoleTarget* t = e.target.Get();
                                       return !t || t->State() != HoleTargetState::Ragdoll;
                                   }),
                    _ragdolls.end());
}

void RagdollDetailDirector::LateUpdate() {
    NoteAdded(0);
    Prune();
    if (_ragdolls.empty()) return;
    const float groundY = Helper::GetGroundY();
    // The camera's matrices once a frame, not once a figure.
    const Sight sight = FrameSight();
    for (Entry& e : _ragdolls) {
        HoleTarget& t = *e.target.Get();
        if (!t.IsRagdollResting()) t.LayCarriedPartsOnTheGround(groundY);
        e.rank = Rank(t, sight);
        e.rank += t.Detail() == RagdollDetail::Full ? KeepFull : t.Detail() == RagdollDetail::Reduced ? KeepReduced : 0.0f;
    }
    // Best first; equal ranks keep the order of their falls, so a run is the
    // same on every machine (and, unlike a stable sort, nothing is allocated).
    std::sort(_ragdolls.begin(), _ragdolls.end(),
              [](const Entry& a, const Entry& b) { return a.rank != b.rank ? a.rank > b.rank : a.fall < b.fall; });
    _wanted.resize(_ragdolls.size());
    int full = 0, reduced = 0;
    for (std::size_t i = 0; i < _ragdolls.size(); ++i) {
        const HoleTarget& t = *_ragdolls[i].target.Get();
        RagdollDetail want = RagdollDetail::Stiff;
        if (t.IsCollected()) {
            want = RagdollDetail::Stiff;
        } else if (full < _budget.full) {
            want = RagdollDetail::Full;
            ++full;
        } else if (reduced < _budget.reduced) {
            want = RagdollDetail::Reduced;
            ++reduced;
        }
        _wanted[i] = want;
    }
    // Less detail first, from the worst ranked up, so that the frame's room
    // goes to the best ranked; then more detail, from the best ranked down.
    int removed = 0;
    for (std::size_t k = _ragdolls.size(); k-- > 0;) {
        HoleTarget& t = *_ragdolls[k].target.Get();
        if (_wanted[k] >= t.Detail()) continue;
        const int bodies = t.BodiesAt(t.Detail()) - t.BodiesAt(_wanted[k]);
        if (removed + bodies > _budget.bodiesPerFrame) continue;
        removed += bodies;
        t.SetRagdollDetail(_wanted[k]);
    }
    for (std::size_t k = 0; k < _ragdolls.size(); ++k) {
        HoleTarget& t = *_ragdolls[k].target.Get();
        if (_wanted[k] <= t.Detail()) continue;
        const int bodies = t.BodiesAt(_wanted[k]) - t.BodiesAt(t.Detail());
        if (_bodiesAddedThisFrame + bodies > _budget.bodiesPerFrame) continue;
        NoteAdded(bodies);
        t.SetRagdollDetail(_wanted[k]);
    }
}
