#pragma once
#include <string>
#include <vector>

#include "framework/utilities/Singleton.h"
#include "game/upgrades/HoleUpgradeType.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}
class HoleUpgradeButton;

// One offer of the upgrade panel (designer data).
struct HoleUpgradeButtonSettings {
    HoleUpgradeType type = HoleUpgradeType::Speed;
    std::string name;
    std::string icon;      // icon name in the UI atlas
    std::string typeIcon;  // badge; empty hides the badge holder
    int minDoneUpgradesCount = 0;
};

// Offers up to three upgrades when the upgrade bar is full, drawn from the
// designer's offers under the clash and unlock rules. Hide raises CloseEvent.
class HoleUpgradePanel : public KeldoGames::Singleton<HoleUpgradePanel> {
public:
    static constexpr int ButtonsCountOnPanel = 3;
    platform::Event<> CloseEvent;

    struct Settings {
        platform::Prefab buttonTemplate;  // a root with a HoleUpgradeButton
        std::vector<HoleUpgradeButtonSettings> settings;
        platform::GameObject* container = nullptr;
        platform::GameObject* bg = nullptr;
    };
    void Configure(const Settings& settings);

    void Show();
    void Hide();
    bool IsShown() const { return _isShown; }
    // The buttons of the current (or last) showing, in creation order.
    const std::vector<platform::Ref<HoleUpgradeButton>>& Buttons() const { return _buttons; }

    void Awake() override;

private:
    void GenerateNewButtons();
    void RemoveOldButtons();

    Settings _config;
    bool _isShown = false;
    std::vector<platform::Ref<HoleUpgradeButton>> _buttons;
};
