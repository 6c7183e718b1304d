#include "game/upgrades/HoleUpgradeProgressBar.h"

#include <algorithm>
#include <string>

#include "framework/ui/AbstractProgressBar.h"
#include "game/targets/HoleTarget.h"
#include "game/upgrades/HoleUpgrades.h"
#include "game/upgrades/TextFlyer.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

void HoleUpgradeProgressBar::Configure(const Settings& settings) {
    _hole = settings.hole;
    _progressBar = settings.progressBar;
    _textFlyerTemplate = settings.textFlyerTemplate;
    _collectedParticle = settings.collectedParticle;
    _needs = settings.needs;
}

int HoleUpgradeProgressBar::TargetPointCount() const {
    HoleUpgrades* upgrades = HoleUpgrades::Instance();
    return _needs.NeedAfter(upgrades ? upgrades->DoneCount() : 0);
}

void HoleUpgradeProgressBar::ResetProgress() {
    _pointsCount = 0;
    if (_progressBar) _progressBar->SetValue(0.0f);
}

void HoleUpgradeProgressBar::OnProgress(HoleTarget& holeTarget) {
    OnPoints(holeTarget.Points(), holeTarget.HipBonePosition());
}

void HoleUpgradeProgressBar::OnPoints(int points, const glm::vec3& at) {
    HoleUpgrades* upgrades = HoleUpgrades::Instance();
    if (upgrades && upgrades->HasUpgrade()) {
        _pointsCount += points;
        const int need = TargetPointCount();
        // A need of 0 or less (bad data) counts as full, never as 0/0.
        const float fill =
            need > 0 ? std::min(static_cast<float>(_pointsCount) / static_cast<float>(need), 1.0f) : 1.0f;
        if (_progressBar) _progressBar->SetValue(fill);
        if (fill == 1.0f) FillEvent.Raise();
    }
    GenerateTextFlyer(points, at);
    if (_collectedParticle) _collectedParticle->Play();
}

void HoleUpgradeProgressBar::GenerateTextFlyer(int points, const glm::vec3& at) {
    if (!_textFlyerTemplate) return;
    platform::GameObject& object = platform::Instantiate(_textFlyerTemplate, at, glm::quat(1, 0, 0, 0));
    if (_hole) object.GetTransform().SetParent(&_hole->GetTransform(), true);
    if (TextFlyer* flyer = object.GetComponent<TextFlyer>()) flyer->Init("+" + std::to_string(points));
}
