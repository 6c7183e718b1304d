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
        float buttonMargin = 16.0f;  // canvas units around each button's row
    };
    void Configure(const Settings& settings);

    // Draws new offers and shows them; does nothing while shown. Returns
    // whether the panel is shown: false when no offer qualifies, so the
    // caller does not wait for a CloseEvent that will never come.
    bool Show();
    void Hide();
    bool IsShown() const { return _isShown; }
    // The buttons of the current (or last) showing, in creation order.
    const std::vector<platform::Ref<HoleUpgradeButton>>& Buttons() const { return _buttons; }

    void Awake() override;

private:
    void GenerateNewButtons();
    void RemoveOldButtons();
    std::vector<const HoleUpgradeButtonSettings*> QualifyingOffers() const;
    void PlaceButton(platform::GameObject& object, int index, int count) const;

    Settings _config;
    platform::Ref<platform::GameObject> _container;
    platform::Ref<platform::GameObject> _bg;
    bool _isShown = false;
    std::vector<platform::Ref<HoleUpgradeButton>> _buttons;
};
