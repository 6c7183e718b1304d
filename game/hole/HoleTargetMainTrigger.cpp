#include "game/hole/HoleTargetMainTrigger.h"

#include <algorithm>

#include "game/targets/HoleTarget.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/physics/CapsuleCollider.h"

using namespace platform;

namespace {
// A figure's parts and its standing capsule, with room to spare.
constexpr std::size_t FigureColliders = 16;
}  // namespace

void HoleTargetMainTrigger::SetCollider(CapsuleCollider* collider) { _collider.Reset(collider); }

float HoleTargetMainTrigger::RealSize() const {
    CapsuleCollider* c = _collider.Get();
    if (!c) return 0.0f;
    float scaleX = c->GetTransform().GetLossyScale().x;
    // A zero scale gives size 0 instead of a division by zero.
    return scaleX != 0.0f ? c->GetRadius() / scaleX : 0.0f;
}

void HoleTargetMainTrigger::ActivateMagnet() {
    float m = 1.0f;
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) m = upgrades->GetValue(HoleUpgradeType::MagnetDistance);
    GetTransform().SetLocalScale(glm::vec3(m));
    // The flag is read when a target's record is made, so this call starts no pull on targets
    // already inside.
    _isMagnetActivated = true;
}

void HoleTargetMainTrigger::DeactivateMagnet() {
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    _isMagnetActivated = false;
}

HoleTargetMainTrigger::Record* HoleTargetMainTrigger::Find(const HoleTarget& target) {
    // Records are matched by life token, which needs no access to the recorded target itself.
    const LifeToken* token = target.GetLifeToken().get();
    for (Record& r : _records) {
        if (r.target.GetLifeToken().get() == token) return &r;
    }
    return nullptr;
}

const HoleTargetMainTrigger::Record* HoleTargetMainTrigger::Find(const HoleTarget& target) const {
    return const_cast<HoleTargetMainTrigger*>(this)->Find(target);
}

bool HoleTargetMainTrigger::HasRecordOf(const HoleTarget& holeTarget) const { return Find(holeTarget) != nullptr; }

int HoleTargetMainTrigger::CollidersInside(const HoleTarget& holeTarget) const {
    const Record* r = Find(holeTarget);
    return r ? static_cast<int>(r->colliders.size()) : 0;
}

void HoleTargetMainTrigger::Erase(const LifeToken* token, bool unsubscribe) {
    auto it = std::find_if(_records.begin(), _records.end(),
                           [token](const Record& r) { return r.target.GetLifeToken().get() == token; });
    if (it == _records.end()) return;
    if (unsubscribe) {
        if (HoleTarget* t = it->target.Get()) t->DestroyEvent.Unsubscribe(it->destroySubscription);
    }
    // The collider list keeps its room for the next record: figures come
    // and go at the rim all the time.
    it->colliders.clear();
    _spareColliderLists.push_back(std::move(it->colliders));
    if (it != _records.end() - 1) *it = std::move(_records.back());
    _records.pop_back();
}

void HoleTargetMainTrigger::RemoveDataAbout(HoleTarget& holeTarget) { Erase(holeTarget.GetLifeToken().get(), true); }

void HoleTargetMainTrigger::OnTriggerEnter(Collider& other) {
    HoleTarget* t = other.GetGameObject().GetComponentInParent<HoleTarget>();
    if (!t) return;
    // A lying figure is where its body is: its standing capsule stays where
    // it stood, maybe far from the body, and would keep it from ever getting
    // up while the hole stands there.
    if (other.IsTrigger() && t->State() == HoleTargetState::Ragdoll) return;
    Record* record = Find(*t);
    if (!record) {
        Record fresh;
        fresh.target.Reset(t);
        if (!_spareColliderLists.empty()) {
            fresh.colliders = std::move(_spareColliderLists.back());
            _spareColliderLists.pop_back();
        } else {
            fresh.colliders.reserve(FigureColliders);  // at once, not doubling up to a figure's parts
        }
        // The record goes with the target: nothing of it outlives the figure.
        // Two plain pointers fit the handler without a heap block; OnDestroy
        // unsubscribes every record, so `this` is alive whenever it runs.
        const LifeToken* token = t->GetLifeToken().get();
        fresh.destroySubscription = t->DestroyEvent.Subscribe([this, token] { Erase(token, false); });
        _records.push_back(std::move(fresh));
        record = &_records.back();
        t->BecomeRagdoll(true);
        if (_isMagnetActivated) t->StartPullingToHole();
        // BecomeRagdoll may have changed the records (it does not today); find it again.
        record = Find(*t);
        if (!record) return;
    }
    record->colliders.push_back(Inside{&other, other.IsTrigger()});
    if (t->State() == HoleTargetState::Ragdoll) {
        int solid = 0;
        for (const Inside& in : record->colliders) solid += in.isTrigger ? 0 : 1;
        // Wholly inside: every part it simulates now (a ragdoll of less
        // detail carries some parts on others, and those have no collider on).
        if (solid == t->SimulatedCollidersCount()) t->SetHoleAsParent();
    }
}

void HoleTargetMainTrigger::OnTriggerExit(Collider& other) {
    HoleTarget* t = other.GetGameObject().GetComponentInParent<HoleTarget>();
    // A collected target is left as it is, so its colliders leaving the volume neither stand it up
    // nor unparent it.
    if (!t || t->IsCollected()) return;
    Record* record = Find(*t);
    if (!record) return;
    auto& list = record->colliders;
    auto it = std::find_if(list.begin(), list.end(), [&other](const Inside& in) { return in.collider == &other; });
    if (it != list.end()) list.erase(it);
    if (list.empty()) {
        // This ends the life of record and list; the lines after it may use only the target and
        // the collider.
        Erase(t->GetLifeToken().get(), true);
        t->StandUp(0.0f);
    }
    // One solid collider leaving is enough to unparent the target, even while others are still
    // inside.
    if (!other.IsTrigger()) t->RemoveParent();
}

void HoleTargetMainTrigger::OnDestroy() {
    for (Record& r : _records) {
        // A target that is already gone gives null here and needs no unsubscribing.
        if (HoleTarget* t = r.target.Get()) t->DestroyEvent.Unsubscribe(r.destroySubscription);
    }
    _records.clear();
}
