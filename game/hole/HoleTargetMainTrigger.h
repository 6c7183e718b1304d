#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class HoleTarget;
namespace platform {
class CapsuleCollider;
class Collider;
struct LifeToken;
}  // namespace platform

// The capsule over the opening. A target that touches it becomes a ragdoll on
// the hole's layer; one lying wholly inside rides with the hole for a moment;
// one whose parts have all left is asked to stand up. With the magnet on it is
// widened and pulls targets in.
//
// Records are keyed by the target's handle, never its address, and dropped
// when the target is destroyed.
class HoleTargetMainTrigger : public platform::Component {
public:
    void SetCollider(platform::CapsuleCollider* collider);

    // Radius over world scale: a bigger hole gets a smaller border margin.
    float RealSize() const;
    void ActivateMagnet();
    void DeactivateMagnet();
    bool IsMagnetActivated() const { return _isMagnetActivated; }
    void RemoveDataAbout(HoleTarget& holeTarget);

    bool HasRecordOf(const HoleTarget& holeTarget) const;
    int RecordsCount() const { return static_cast<int>(_records.size()); }
    // Colliders of the target now inside (0 without a record).
    int CollidersInside(const HoleTarget& holeTarget) const;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnDestroy() override;

private:
    struct Inside {
        const platform::Collider* collider;  // identity only, never read through
        bool isTrigger;
    };
    struct Record {
        platform::Ref<HoleTarget> target;
        std::vector<Inside> colliders;
        platform::Subscription destroySubscription;
    };
    Record* Find(const HoleTarget& target);
    const Record* Find(const HoleTarget& target) const;
    void Erase(const platform::LifeToken* token, bool unsubscribe);

    platform::Ref<platform::CapsuleCollider> _collider;
    std::vector<Record> _records;
    std::vector<std::vector<Inside>> _spareColliderLists;  // room of erased records
    bool _isMagnetActivated = false;
};
