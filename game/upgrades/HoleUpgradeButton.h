#pragma once
#include <optional>
#include <string_view>

#include "game/upgrades/HoleUpgradeType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Icons.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform
struct HoleUpgradeButtonSettings;
class HoleUpgrades;

// One offer on the upgrade panel: icon, name, level, the next gain, and a
// cover once the upgrade is maxed. A click hides the panel at once; the
// upgrade itself follows 0.2 s later (real time), or earlier when the button
// is about to go away, so a pick is never lost and never lands on a dead button.
class HoleUpgradeButton : public platform::Component {
public:
    static constexpr float UpgradeDelay = 0.2f;

    // The template's pieces; set by the template's builder before Awake.
    struct Parts {
        platform::Button* button = nullptr;
        platform::Text* nameField = nullptr;
        platform::Image* icon = nullptr;
        platform::Text* levelField = nullptr;
        platform::Text* detailsField = nullptr;
        platform::Image* blockedBG = nullptr;
        platform::Image* typeIcon = nullptr;  // its parent object is the badge holder
    };
    void SetParts(const Parts& parts);

    void Configure(const HoleUpgradeButtonSettings& settings);
    void OnClick();
    // Runs a picked upgrade that is still waiting for its delay, now.
    void ApplyPendingUpgrade();
    bool HasPendingUpgrade() const { return _pendingUpgrade.IsActive(); }

    HoleUpgradeType Type() const { return _type; }

    // Offer icons are named in the designer's data ("Speed", "Ball", ...).
    static std::optional<platform::IconKind> IconByName(std::string_view name);

    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateLevelField();
    void UpdateUpgradeDetails();
    void Disable();
    void UpgradeStep();

    platform::Ref<platform::Button> _button;
    platform::Ref<platform::Text> _nameField;
    platform::Ref<platform::Image> _icon;
    platform::Ref<platform::Text> _levelField;
    platform::Ref<platform::Text> _detailsField;
    platform::Ref<platform::Image> _blockedBG;
    platform::Ref<platform::Image> _typeIcon;
    // Taken at Configure, so a pick applied while the scene is torn down
    // never searches the scene for the table.
    platform::Ref<HoleUpgrades> _upgrades;
    HoleUpgradeType _type = HoleUpgradeType::Speed;
    platform::Tween _pendingUpgrade;
};
