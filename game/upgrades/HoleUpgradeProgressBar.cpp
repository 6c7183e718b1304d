/*
 * Turns swallowed points into a fill fraction and raises FillEvent when the count reaches the need
 * for the upgrades done so far. OnProgress hands points to OnPoints, which refreshes the maxed
 * state first, then counts, draws and raises. The count goes back to 0 in ResetProgress, so until
 * then a further swallow at or past the need raises FillEvent again. The maxed state comes from
 * the upgrade table and the panel, and is worked out anew on a swallow, a reset and an upgrade.
 */
#include "game/upgrades/HoleUpgradeProgressBar.h"

#include <algorithm>
#include <string>

#include "framework/ui/AbstractProgressBar.h"
#include "game/targets/HoleTarget.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "game/upgrades/HoleUpgrades.h"
#include "game/upgrades/TextFlyer.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

void HoleUpgradeProgressBar::Configure(const Settings& settings) {
    _hole = settings.hole;
    _progressBar = settings.progressBar;
    _textFlyerTemplate = settings.textFlyerTemplate;
    _collectedParticle = settings.collectedParticle;
    _needs = settings.needs;
    _title = settings.title;
    // The caption as it stands now is kept, so UpdateMaxed can put it back if the bar leaves the
    // maxed state.
    _titleText = settings.title ? settings.title->GetText() : std::string();
}

void HoleUpgradeProgressBar::OnEnable() {
    // Enabling may happen again, and a second handler must not be added. The flag is set only once
    // the table is found, so an enable without a table leaves a later one free to subscribe.
    if (_subscribed) return;
    HoleUpgrades* upgrades = HoleUpgrades::Instance();
    if (!upgrades) return;
    _subscribed = true;
    upgrades->UpgradeEvent.Subscribe([self = platform::Ref<HoleUpgradeProgressBar>(this)](HoleUpgradeType, float) {
        if (HoleUpgradeProgressBar* bar = self.Get(); bar && bar->UpdateMaxed()) bar->ShowFill();
    });
}

int HoleUpgradeProgressBar::TargetPointCount() const {
    HoleUpgrades* upgrades = HoleUpgrades::Instance();
    return _needs.NeedAfter(upgrades ? upgrades->DoneCount() : 0);
}

bool HoleUpgradeProgressBar::CanFill() const {
    HoleUpgrades* upgrades = HoleUpgrades::Instance();
    if (!upgrades || !upgrades->HasUpgrade()) return false;
    // A full bar leads to the panel; with no offer to show it would lead nowhere.
    const HoleUpgradePanel* panel = HoleUpgradePanel::Instance();
    return !panel || panel->HasOffer();
}

bool HoleUpgradeProgressBar::UpdateMaxed() {
    // Without a table CanFill is false too, but that must not read as "Max Upgraded".
    const bool maxed = HoleUpgrades::Instance() && !CanFill();
    if (maxed == _maxed) return false;
    _maxed = maxed;
    if (platform::Text* title = _title.Get()) title->SetText(maxed ? std::string(MaxedText) : _titleText);
    return true;
}

void HoleUpgradeProgressBar::ShowFill() {
    if (!_progressBar) return;
    const int need = TargetPointCount();
    // A need of 0 or less (bad data) counts as full, never as 0/0.
    const float fill =
        need > 0 ? std::min(static_cast<float>(_pointsCount) / static_cast<float>(need), 1.0f) : 1.0f;
    // With a need of 40, 30 points draw 0.75 and 50 points draw 1.
    _progressBar->SetValue(_maxed ? 1.0f : fill);
}

void HoleUpgradeProgressBar::ResetProgress() {
    _pointsCount = 0;
    UpdateMaxed();
    ShowFill();
}

void HoleUpgradeProgressBar::OnProgress(HoleTarget& holeTarget) {
    OnPoints(holeTarget.Points(), holeTarget.HipBonePosition());
}

void HoleUpgradeProgressBar::OnPoints(int points, const glm::vec3& at) {
    // Refreshed before counting, so points that arrive with nothing left to pick are not added and
    // raise no FillEvent.
    if (UpdateMaxed()) ShowFill();
    if (!_maxed && HoleUpgrades::Instance()) {
        _pointsCount += points;
        ShowFill();
        if (_pointsCount >= TargetPointCount()) FillEvent.Raise();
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
