#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

class HoleTarget;
class HoleTargetMainTrigger;
class HoleTargetWarningTrigger;
class UnderGroundTargetTrigger;
#include "game/upgrades/HoleUpgradeType.h"
namespace platform {
class GroundOpening;
class ParticleSystem;
}  // namespace platform

// The player's avatar: an opening that slides over the level, carrying the
// three trigger volumes, its points of the current attempt, its size and its
// magnet. Hole::Instance() is the player's hole; CreateCopy makes extra ones.
class Hole : public platform::Component {
public:
    // A level starts with the hole this far inside the grid's near border.
    static constexpr float StartAboveGridEdge = 2.0f;

    struct Wiring {
        HoleTargetMainTrigger* mainTrigger = nullptr;
        HoleTargetWarningTrigger* warningTrigger = nullptr;
        UnderGroundTargetTrigger* underGroundTrigger = nullptr;
        platform::ParticleSystem* magnetEffect = nullptr;
        platform::GroundOpening* opening = nullptr;  // its rim pulses on a swallow; may be null
        platform::Prefab copyTemplate;                // what CreateCopy builds: this hole's own template
    };
    void Configure(const Wiring& wiring);

    static Hole* Instance();
    static const std::vector<platform::Ref<Hole>>& Copies();
    // `f(hole)` for the player's hole and each of its living copies.
    template <class F>
    static void ForEach(F&& f) {
        if (Hole* hole = Instance()) f(*hole);
        for (const platform::Ref<Hole>& copy : Copies())
            if (copy) f(*copy);
    }

    HoleTargetMainTrigger* MainTrigger() const { return _holeTargetMainTrigger.Get(); }
    HoleTargetWarningTrigger* WarningTrigger() const { return _holeTargetWarningTrigger.Get(); }
    UnderGroundTargetTrigger* UnderGroundTrigger() const { return _underGroundTargetTrigger.Get(); }
    float HoleRealSize() const;
    int AccumulatedPoints() const { return _accumulatedPoints; }
    glm::vec3 Position() const;
    // Sets x and z; the height stays.
    void SetPosition(const glm::vec3& position);

    void ActivateMagnet();
    void DeactivateMagnet();
    void Init();
    Hole* CreateCopy();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnUpgrade(HoleUpgradeType type, float value);
    void OnHoleTargetEnter(HoleTarget& target);
    void ApplySize(float size);
    void PulseRim();

    platform::Ref<HoleTargetMainTrigger> _holeTargetMainTrigger;
    platform::Ref<HoleTargetWarningTrigger> _holeTargetWarningTrigger;
    platform::Ref<UnderGroundTargetTrigger> _underGroundTargetTrigger;
    platform::Ref<platform::ParticleSystem> _magnetEffect;
    platform::Ref<platform::GroundOpening> _opening;
    platform::Prefab _copyTemplate;
    float _rimWidth = 0.0f;  // the opening's rim at rest
    platform::Tween _rimPulse;
    platform::Subscription _upgradeSubscription;
    platform::Subscription _enterSubscription;
    int _accumulatedPoints = 0;
};
