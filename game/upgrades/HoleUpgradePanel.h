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
class HoleUpgrades;

// One offer of the upgrade panel (designer data).
struct HoleUpgradeButtonSettings {
    HoleUpgradeType type = HoleUpgradeType::Speed;
    std::string name;
    std::string icon;      // icon name in the UI atlas
    std::string typeIcon;  // badge; empty hides the badge holder
    int minDoneUpgradesCount = 0;
};

// Offers up to three upgrades when the upgrade bar is full, drawn from the
// designer's offers under the clash and unlock rules; an upgrade at its last
// level is never offered. Hide raises CloseEvent. A win while the panel is
// open sets the pick aside: hidden through the win and the level load, it
// comes back with the same offers when play of the next level starts.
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

    // Draws new offers and shows them (or the offers of a pick set aside);
    // does nothing while shown. Returns
    // whether the panel is shown: false when no offer qualifies, so the
    // caller does not wait for a CloseEvent that will never come.
    bool Show();
    // Closes the panel, or gives up a pick set aside; either way CloseEvent.
    void Hide();
    // Hides an open panel without a pick and without CloseEvent; the next Show
    // (play of the next level starting) brings the same offers back.
    void SetAside();
    bool IsShown() const { return _isShown; }
    bool HasPickSetAside() const { return _setAside; }
    // Whether any offer qualifies now: its count of upgrades done is reached,
    // its power-up is unlocked and its upgrade is not at its last level. Levels
    // change only through picks, so once this is false it stays false.
    bool HasOffer() const;
    // The buttons of the current (or last) showing, in creation order.
    const std::vector<platform::Ref<HoleUpgradeButton>>& Buttons() const { return _buttons; }

    void Awake() override;

private:
    void SetVisible(bool visible);
    void GenerateNewButtons();
    void RemoveOldButtons();
    static bool Qualifies(const HoleUpgrades& upgrades, const HoleUpgradeButtonSettings& offer);
    std::vector<const HoleUpgradeButtonSettings*> QualifyingOffers() const;
    void PlaceButton(platform::GameObject& object, int index, int count) const;

    Settings _config;
    platform::Ref<platform::GameObject> _container;
    platform::Ref<platform::GameObject> _bg;
    bool _isShown = false;
    bool _setAside = false;
    std::vector<platform::Ref<HoleUpgradeButton>> _buttons;
};
