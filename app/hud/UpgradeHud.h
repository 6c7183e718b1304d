#pragma once
#include <vector>

#include "platform/core/Prefab.h"

namespace KeldoGames {
class InGameLinearAbstractProgressBar;
}
namespace platform {
class GameObject;
class RectTransform;
class Text;
}  // namespace platform
class HoleUpgradePanel;
struct HoleUpgradeButtonSettings;

// The upgrade bar near the bottom of the screen: a gold fill over a track,
// the lagging layer in white, a star at its start.
struct UpgradeBarHud {
    platform::RectTransform* root = nullptr;
    KeldoGames::InGameLinearAbstractProgressBar* widget = nullptr;
    platform::Prefab textFlyerTemplate;  // the rising "+N" in the world
    platform::Text* title = nullptr;     // "UPGRADE", or "Max Upgraded" once nothing is left
};
UpgradeBarHud BuildUpgradeBar(platform::RectTransform& parent);

// The rising "+N": a TextMesh with a TextFlyer.
platform::Prefab TextFlyerTemplate();

// The upgrade panel over everything: a dimmed backdrop with a card, and the
// container the offers go in (three rows). Both start hidden.
struct UpgradePanelHud {
    platform::RectTransform* root = nullptr;
    HoleUpgradePanel* panel = nullptr;  // configured with the offers and the button template
    platform::GameObject* bg = nullptr;
    platform::GameObject* container = nullptr;
    platform::Prefab buttonTemplate;
};
UpgradePanelHud BuildUpgradePanel(platform::RectTransform& parent, std::vector<HoleUpgradeButtonSettings> offers);

// One offer's card: icon with its badge, name, "Lvl N", the gain, the maxed cover.
platform::Prefab UpgradeButtonTemplate();
