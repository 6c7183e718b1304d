#pragma once
#include <glm/vec3.hpp>

#include "framework/utilities/Singleton.h"
#include "game/upgrades/UpgradeBarData.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace KeldoGames {
class AbstractProgressBar;
}
namespace platform {
class GameObject;
class ParticleSystem;
}  // namespace platform
class HoleTarget;

// The upgrade bar: swallowed points during play fill it; full, it raises
// FillEvent (the steering opens the upgrade panel). Every swallow also shows a
// rising "+N" at the target and plays the collect effect.
class HoleUpgradeProgressBar : public KeldoGames::Singleton<HoleUpgradeProgressBar> {
public:
    platform::Event<> FillEvent;

    struct Settings {
        platform::GameObject* hole = nullptr;                 // flyers ride along with it
        KeldoGames::AbstractProgressBar* progressBar = nullptr;
        platform::Prefab textFlyerTemplate;                   // a root with a TextFlyer
        platform::ParticleSystem* collectedParticle = nullptr;
        UpgradeBarData needs;                                 // designer data
    };
    void Configure(const Settings& settings);

    void ResetProgress();
    void OnProgress(HoleTarget& holeTarget);
    int PointsCount() const { return _pointsCount; }

private:
    int TargetPointCount() const;
    void OnPoints(int points, const glm::vec3& at);
    void GenerateTextFlyer(int points, const glm::vec3& at);
    friend struct HoleUpgradeProgressBarProbe;  // tests feed points without a target

    platform::Ref<platform::GameObject> _hole;
    KeldoGames::AbstractProgressBar* _progressBar = nullptr;
    platform::Prefab _textFlyerTemplate;
    platform::Ref<platform::ParticleSystem> _collectedParticle;
    UpgradeBarData _needs;
    int _pointsCount = 0;
};
