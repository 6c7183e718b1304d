#pragma once
#include <string>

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
class Text;
}  // namespace platform
class HoleTarget;

// The upgrade bar: swallowed points during play fill it; full, it raises
// FillEvent (the steering opens the upgrade panel). Every swallow also shows a
// rising "+N" at the target and plays the collect effect. Once nothing is left
// to pick (every upgrade at its last level, or no offer that can qualify) it
// stands full and its title reads "Max Upgraded".
class HoleUpgradeProgressBar : public KeldoGames::Singleton<HoleUpgradeProgressBar> {
public:
    static constexpr const char* MaxedText = "Max Upgraded";

    platform::Event<> FillEvent;

    struct Settings {
        platform::GameObject* hole = nullptr;                 // flyers ride along with it
        KeldoGames::AbstractProgressBar* progressBar = nullptr;
        platform::Prefab textFlyerTemplate;                   // a root with a TextFlyer
        platform::ParticleSystem* collectedParticle = nullptr;
        UpgradeBarData needs;                                 // designer data
        platform::Text* title = nullptr;                      // the bar's caption; may be empty
    };
    void Configure(const Settings& settings);

    void ResetProgress();
    void OnProgress(HoleTarget& holeTarget);
    int PointsCount() const { return _pointsCount; }
    bool IsMaxed() const { return _maxed; }

    // Follows the table's upgrades: the last pick turns the bar to its maxed state.
    void OnEnable() override;

private:
    int TargetPointCount() const;
    bool CanFill() const;
    // Enters or leaves the maxed state; true when it changed.
    bool UpdateMaxed();
    void ShowFill();
    void OnPoints(int points, const glm::vec3& at);
    void GenerateTextFlyer(int points, const glm::vec3& at);
    friend struct HoleUpgradeProgressBarProbe;  // tests feed points without a target

    platform::Ref<platform::GameObject> _hole;
    KeldoGames::AbstractProgressBar* _progressBar = nullptr;
    platform::Prefab _textFlyerTemplate;
    platform::Ref<platform::ParticleSystem> _collectedParticle;
    platform::Ref<platform::Text> _title;
    std::string _titleText;
    UpgradeBarData _needs;
    int _pointsCount = 0;
    bool _maxed = false;
    bool _subscribed = false;
};
