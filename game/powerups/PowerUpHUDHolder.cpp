/*
 * Keeps the row of power-up icons in step with the upgrades. Awake subscribes to upgrade events,
 * and the first OnEnable builds a switched-off spare per configured type, then shows those whose
 * upgrade level is already above 0. Both that set-up and later events go through Add, which
 * ignores a type already in the row, so repeated upgrades are harmless. Configure has to come
 * before the first enable, since the spares are built from its template and settings.
 */
#include "game/powerups/PowerUpHUDHolder.h"

#include <cstdio>

#include "game/powerups/PowerUpHUD.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

void PowerUpHUDHolder::Configure(platform::Prefab powerUpHUDTemplate, std::vector<PowerUpSettings> settings,
                                 glm::vec2 step) {
    _powerUpHUDTemplate = std::move(powerUpHUDTemplate);
    _powerUpSettings = std::move(settings);
    _step = step;
}

void PowerUpHUDHolder::Awake() {
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) {
        _upgrade = upgrades->UpgradeEvent.Subscribe([this](HoleUpgradeType type, float value) { OnUpgrade(type, value); });
        _subscribed = true;
    }
}

void PowerUpHUDHolder::OnDestroy() {
    // The flag is set only if HoleUpgrades existed in Awake, so no subscription is given back that
    // was never taken.
    if (!_subscribed) return;
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) upgrades->UpgradeEvent.Unsubscribe(_upgrade);
    _subscribed = false;
}

void PowerUpHUDHolder::OnEnable() {
    // The set-up runs once; switching the row off and on again keeps the icons and their places.
    if (_built) return;
    _built = true;
    _powerUps.clear();
    if (_powerUpHUDTemplate) {
        for (const PowerUpSettings& s : _powerUpSettings) {
            // A type listed twice in the settings gets one spare, with the picture of its first
            // entry, the same entry that Add picks.
            if (Spare(s.type)) continue;
            platform::GameObject& copy = platform::Instantiate(_powerUpHUDTemplate, &GetTransform());
            PowerUpHUD* icon = copy.GetComponent<PowerUpHUD>();
            if (!icon) {
                platform::Destroy(copy);
                break;  // the template has no icon: nothing to keep
            }
            // Init comes before the icon is stored because Spare finds icons by their type.
            icon->Init(s.type, s.sprite);
            copy.SetActive(false);
            _spares.emplace_back(icon);
        }
    }
    const HoleUpgrades* upgrades = HoleUpgrades::Instance();
    if (!upgrades) return;
    // The order of these checks is the order of the icons in the row, since Add places each one
    // after those already shown.
    if (upgrades->GetLevel(HoleUpgradeType::MagnetDistance) > 0) Add(PowerUpType::Magnet);
    if (upgrades->GetLevel(HoleUpgradeType::BallCount) > 0) Add(PowerUpType::Balls);
    if (upgrades->GetLevel(HoleUpgradeType::RocketFrequency) > 0) Add(PowerUpType::Rockets);
    if (upgrades->GetLevel(HoleUpgradeType::LightningFrequency) > 0) Add(PowerUpType::Lightnings);
}

void PowerUpHUDHolder::OnUpgrade(HoleUpgradeType type, float /*value*/) {
    switch (type) {
        case HoleUpgradeType::MagnetDistance: Add(PowerUpType::Magnet); break;
        case HoleUpgradeType::BallCount: Add(PowerUpType::Balls); break;
        case HoleUpgradeType::RocketFrequency: Add(PowerUpType::Rockets); break;
        case HoleUpgradeType::LightningFrequency: Add(PowerUpType::Lightnings); break;
        default: break;
    }
}

void PowerUpHUDHolder::Add(PowerUpType type) {
    // Every further level of an upgrade raises the event again; only the first may add an icon.
    for (const auto& icon : _powerUps)
        if (icon && icon->Type() == type) return;
    // The picture is looked up before anything is made: a type without one
    // is skipped, so the upgrade event that asked goes on to its save and its
    // later subscribers.
    const PowerUpSettings* setting = nullptr;
    for (const PowerUpSettings& s : _powerUpSettings)
        if (s.type == type) {
            setting = &s;
            break;
        }
    if (!setting) {
        std::fprintf(stderr, "gobble: no power-up icon for type %d; none shown\n", static_cast<int>(type));
        return;
    }
    if (!_powerUpHUDTemplate) return;
    platform::GameObject* copy = Spare(type);
    if (!copy) copy = &platform::Instantiate(_powerUpHUDTemplate, &GetTransform());  // an unlock before the set-up
    PowerUpHUD* icon = copy->GetComponent<PowerUpHUD>();
    if (!icon) return;
    copy->SetActive(true);
    if (auto* rect = copy->GetComponent<platform::RectTransform>())
        rect->anchoredPosition += _step * static_cast<float>(_powerUps.size());
    icon->Init(type, setting->sprite);
    _powerUps.emplace_back(icon);
}

// Finds a spare by type alone, whether or not it is already on show; the check at the top of Add
// keeps one from being placed twice.
platform::GameObject* PowerUpHUDHolder::Spare(PowerUpType type) const {
    for (const auto& icon : _spares)
        if (icon && icon->Type() == type) return &icon->GetGameObject();
    return nullptr;
}
