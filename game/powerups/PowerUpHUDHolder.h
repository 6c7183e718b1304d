#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "game/powerups/PowerUpSettings.h"
#include "game/upgrades/HoleUpgradeType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class PowerUpHUD;

// The row of power-up icons: one per unlocked power-up, the ones unlocked in
// earlier runs first (magnet, balls, rockets, lightnings), then each new one
// as its unlocking upgrade is taken. Icons stay for the rest of the run.
class PowerUpHUDHolder : public platform::Component {
public:
    // template: builds one icon (a PowerUpHUD on its root); step: where each
    // next icon sits from the one before, in canvas units.
    void Configure(platform::Prefab powerUpHUDTemplate, std::vector<PowerUpSettings> settings, glm::vec2 step);
    const std::vector<platform::Ref<PowerUpHUD>>& Icons() const { return _powerUps; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnUpgrade(HoleUpgradeType type, float value);
    void Add(PowerUpType type);
    platform::GameObject* Spare(PowerUpType type) const;


    std::vector<platform::Ref<PowerUpHUD>> _powerUps;
    // One icon per power-up kind with a picture, built switched off at the
    // row's set-up, so that an unlock in play makes nothing.
    std::vector<platform::Ref<PowerUpHUD>> _spares;
    platform::Prefab _powerUpHUDTemplate;
    std::vector<PowerUpSettings> _powerUpSettings;
    glm::vec2 _step{140.0f, 0.0f};
    bool _built = false;
    platform::Subscription _upgrade;
    bool _subscribed = false;
};
