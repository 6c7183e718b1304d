#include "game/upgrades/HoleUpgradePanel.h"

#include "framework/utilities/ListUtility.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/upgrades/HoleUpgradeButton.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace {

// Offers of one upgrade, or of one power-up's group, are alternatives: never two on the panel.
bool Clashes(HoleUpgradeType a, HoleUpgradeType b) {
    if (a == b) return true;
    auto ga = GetEnumValuesGroup(a);
    auto gb = GetEnumValuesGroup(b);
    return ga && gb && ga->Key == gb->Key;
}

// A power-up's strength upgrades wait for its unlocking upgrade.
bool IsUnlocked(const HoleUpgrades& upgrades, HoleUpgradeType type) {
    switch (type) {
        case HoleUpgradeType::BallSize:
        case HoleUpgradeType::BallSpeed: return upgrades.GetLevel(HoleUpgradeType::BallCount) > 0;
        case HoleUpgradeType::RocketRadius: return upgrades.GetLevel(HoleUpgradeType::RocketFrequency) > 0;
        case HoleUpgradeType::LightningRadius: return upgrades.GetLevel(HoleUpgradeType::LightningFrequency) > 0;
        default: return true;
    }
}

}  // namespace

void HoleUpgradePanel::Configure(const Settings& settings) {
    _config = settings;
    _container = settings.container;
    _bg = settings.bg;
}

void HoleUpgradePanel::Awake() {
    Singleton::Awake();
    platform::Ref<HoleUpgradePanel> self(this);
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->LevelFailedEvent.Subscribe([self] {
            if (self) self->Hide();
        });
        // Targets still falling in may win the level while the panel is open:
        // the player earned that pick, so it waits for the next level's play.
        levels->LevelUpEvent.Subscribe([self](int) {
            if (self) self->SetAside();
        });
    }
    if (GameManager* game = GameManager::Instance()) {
        game->LevelStartEvent.Subscribe([self](int) {
            if (self && self->_setAside) self->Show();
        });
    }
}

bool HoleUpgradePanel::Show() {
    if (_isShown) return true;
    // A pick set aside comes back with the offers it had.
    if (!_setAside) {
        RemoveOldButtons();
        GenerateNewButtons();
        if (_buttons.empty()) return false;  // nothing qualifies: the hole keeps moving
    }
    _setAside = false;
    SetVisible(true);
    _isShown = true;
    return true;
}

void HoleUpgradePanel::Hide() {
    if (!_isShown && !_setAside) return;
    SetVisible(false);
    // Cleared before the event, so a subscriber that hides or shows again sees the panel closed.
    _isShown = false;
    _setAside = false;
    CloseEvent.Raise();
}

void HoleUpgradePanel::SetAside() {
    if (!_isShown) return;
    SetVisible(false);
    _isShown = false;
    _setAside = true;
}

void HoleUpgradePanel::SetVisible(bool visible) {
    if (_container) _container->SetActive(visible);
    if (_bg) _bg->SetActive(visible);
}

bool HoleUpgradePanel::Qualifies(const HoleUpgrades& upgrades, const HoleUpgradeButtonSettings& offer) {
    // A maxed offer could only be shown and not picked: three of them would hold
    // the hole until the level ran out.
    return upgrades.DoneCount() >= offer.minDoneUpgradesCount && IsUnlocked(upgrades, offer.type) &&
           !upgrades.IsMax(offer.type);
}

bool HoleUpgradePanel::HasOffer() const {
    const HoleUpgrades* upgrades = HoleUpgrades::Instance();
    if (!upgrades) return false;
    for (const HoleUpgradeButtonSettings& s : _config.settings)
        if (Qualifies(*upgrades, s)) return true;
    return false;
}

std::vector<const HoleUpgradeButtonSettings*> HoleUpgradePanel::QualifyingOffers() const {
    std::vector<const HoleUpgradeButtonSettings*> offers;
    HoleUpgrades* upgrades = HoleUpgrades::Instance();
    if (!upgrades) return offers;
    for (const HoleUpgradeButtonSettings& s : _config.settings)
        if (Qualifies(*upgrades, s)) offers.push_back(&s);
    return offers;
}

void HoleUpgradePanel::GenerateNewButtons() {
    // Each slot draws uniformly among the offers that qualify and clash with
    // none already placed, so the draw always ends, with fewer buttons when
    // fewer offers qualify.
    std::vector<const HoleUpgradeButtonSettings*> candidates = QualifyingOffers();
    std::vector<const HoleUpgradeButtonSettings*> chosen;
    while (static_cast<int>(chosen.size()) < ButtonsCountOnPanel && !candidates.empty()) {
        const HoleUpgradeButtonSettings* pick = KeldoGames::ListUtility::GetRandomValue(candidates);
        chosen.push_back(pick);
        std::erase_if(candidates, [pick](const HoleUpgradeButtonSettings* s) { return Clashes(s->type, pick->type); });
    }
    if (!_config.buttonTemplate || !_container) return;
    const int count = static_cast<int>(chosen.size());
    for (int i = 0; i < count; ++i) {
        platform::GameObject& object = platform::Instantiate(_config.buttonTemplate, &_container->GetTransform());
        HoleUpgradeButton* button = object.GetComponent<HoleUpgradeButton>();
        if (!button) {
            platform::Destroy(object);
            continue;
        }
        PlaceButton(object, i, count);
        button->Configure(*chosen[static_cast<std::size_t>(i)]);
        _buttons.emplace_back(button);
    }
}

void HoleUpgradePanel::PlaceButton(platform::GameObject& object, int index, int count) const {
    auto* rect = object.GetComponent<platform::RectTransform>();
    if (!rect) return;
    // Three rows of the container; fewer buttons sit in the middle rows.
    const float row = 1.0f / static_cast<float>(ButtonsCountOnPanel);
    const float top = 1.0f - row * static_cast<float>(index) - row * 0.5f * static_cast<float>(ButtonsCountOnPanel - count);
    rect->anchorMin = {0.0f, top - row};
    rect->anchorMax = {1.0f, top};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0.0f, 0.0f};
    rect->sizeDelta = {-_config.buttonMargin * 2.0f, -_config.buttonMargin};
}

void HoleUpgradePanel::RemoveOldButtons() {
    for (platform::Ref<HoleUpgradeButton>& button : _buttons) {
        if (!button) continue;
        // A pick still waiting for its delay lands before the next draw reads the levels.
        button->ApplyPendingUpgrade();
        platform::Destroy(button->GetGameObject());
    }
    _buttons.clear();
}
