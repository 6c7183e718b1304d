/*
 * Shows one upgrade offer and turns a click on it into a delayed upgrade. Configure fills the
 * widgets and takes the reference to the upgrade table that later calls read, so a click does
 * nothing before it has run. OnClick only schedules the pick and closes the panel; UpgradeStep
 * makes the change, reached from the timer or from ApplyPendingUpgrade. Both routes clear
 * _pendingUpgrade, so one pick is applied once.
 */
#include "game/upgrades/HoleUpgradeButton.h"

#include <array>
#include <utility>

#include "framework/utilities/TransformExtension.h"
#include "game/flow/UIController.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void HoleUpgradeButton::SetParts(const Parts& parts) {
    _button = parts.button;
    _nameField = parts.nameField;
    _icon = parts.icon;
    _levelField = parts.levelField;
    _detailsField = parts.detailsField;
    _blockedBG = parts.blockedBG;
    _typeIcon = parts.typeIcon;
}

// The match is exact and case-sensitive; an unknown name gives nullopt, which Configure turns into
// an empty icon or a hidden badge.
std::optional<platform::IconKind> HoleUpgradeButton::IconByName(std::string_view name) {
    using platform::IconKind;
    static constexpr std::array<std::pair<std::string_view, IconKind>, 8> names = {{
        {"Speed", IconKind::Speed},
        {"Size", IconKind::Size},
        {"Magnet", IconKind::Magnet},
        {"Ball", IconKind::Ball},
        {"Rocket", IconKind::Rocket},
        {"Lightning", IconKind::Lightning},
        {"Star", IconKind::Star},
        {"FirstPlace", IconKind::FirstPlace},
    }};
    for (const auto& [n, kind] : names)
        if (n == name) return kind;
    return std::nullopt;
}

void HoleUpgradeButton::Awake() {
    if (_button) {
        // The handler holds a Ref instead of a bare this, so a click arriving after the button is
        // destroyed does nothing.
        platform::Ref<HoleUpgradeButton> self(this);
        _button->onClick.Subscribe([self] {
            if (self) self->OnClick();
        });
    }
}

void HoleUpgradeButton::OnDestroy() { ApplyPendingUpgrade(); }

void HoleUpgradeButton::Configure(const HoleUpgradeButtonSettings& settings) {
    if (_nameField) _nameField->SetText(settings.name);
    if (_icon) {
        auto kind = IconByName(settings.icon);
        _icon->sprite = kind ? platform::Icons::Get(*kind) : nullptr;
    }
    if (_typeIcon) {
        platform::Transform* holder = _typeIcon->GetTransform().GetParent();
        auto badge = settings.typeIcon.empty() ? std::nullopt : IconByName(settings.typeIcon);
        if (holder) KeldoGames::TransformExtension::SetActive(*holder, badge.has_value());
        if (badge) _typeIcon->sprite = platform::Icons::Get(*badge);
    }
    // Type and table are set before the text updates, which read both; the name is set earlier
    // still, because the details line reuses its text.
    _type = settings.type;
    _upgrades = HoleUpgrades::Instance();
    UpdateLevelField();
    UpdateUpgradeDetails();
    if (_upgrades && _upgrades->IsMax(_type)) Disable();
}

void HoleUpgradeButton::UpdateLevelField() {
    HoleUpgrades* upgrades = _upgrades.Get();
    if (!_levelField || !upgrades) return;
    // Levels count from 0 in the table but from 1 on screen, so level 0 reads "Lvl 1".
    _levelField->SetText("Lvl " + std::to_string(upgrades->GetLevel(_type) + 1));
}

void HoleUpgradeButton::UpdateUpgradeDetails() {
    HoleUpgrades* upgrades = _upgrades.Get();
    if (!_detailsField || !upgrades) return;
    std::optional<std::string> gain = upgrades->GetNextUpgradeImprovement(_type);
    if (!gain) {
        _detailsField->SetText("Max Upgraded");
        return;
    }
    const std::string what =
        _type == HoleUpgradeType::BallCount ? std::string("Ball Count") : (_nameField ? _nameField->GetText() : "");
    _detailsField->SetText(*gain + " " + what);
}

// Only raises the cover; OnClick itself refuses a maxed offer through its IsMax test.
void HoleUpgradeButton::Disable() {
    if (_blockedBG) _blockedBG->GetGameObject().SetActive(true);
}

void HoleUpgradeButton::OnClick() {
    HoleUpgrades* upgrades = _upgrades.Get();
    if (!upgrades || upgrades->IsMax(_type) || HasPendingUpgrade()) return;
    // Linked to the button: if it is destroyed first, OnDestroy applies the pick.
    _pendingUpgrade = platform::Tweens::DelayedCall(UpgradeDelay, [this] {
                          _pendingUpgrade = {};
                          UpgradeStep();
                      }).SetLink(*this);
    // The pick is already pending here, so if closing the panel leads to a new Show,
    // RemoveOldButtons can still apply it before the next draw.
    if (UIController* ui = UIController::Instance()) {
        ui->HideUpgradePanel();
    } else if (HoleUpgradePanel* panel = HoleUpgradePanel::Instance()) {
        panel->Hide();
    }
}

void HoleUpgradeButton::ApplyPendingUpgrade() {
    if (!_pendingUpgrade.IsActive()) return;
    // Without the kill, the timer could apply the same pick a second time.
    _pendingUpgrade.Kill();
    _pendingUpgrade = {};
    UpgradeStep();
}

void HoleUpgradeButton::UpgradeStep() {
    HoleUpgrades* upgrades = _upgrades.Get();
    if (!upgrades) return;
    upgrades->Upgrade(_type);
    UpdateLevelField();
    UpdateUpgradeDetails();
    if (upgrades->IsMax(_type)) Disable();
}
