#pragma once
#include "platform/core/Color.h"
#include "platform/ui/Image.h"

// The HUD's shared look: chunky outlined white type over the scene, a dark
// translucent track under every bar, one strong colour per racer.
namespace HudStyle {
inline constexpr platform::Color Ink{0.2f, 0.13f, 0.33f, 1.0f};        // outlines and dark text
inline constexpr platform::Color Track{0.13f, 0.1f, 0.24f, 0.7f};     // under every bar
inline constexpr platform::Color Gold{1.0f, 0.78f, 0.2f, 1.0f};        // the upgrade bar, first place
inline constexpr platform::Color Gain{0.12f, 0.62f, 0.28f, 1.0f};      // "+17% Hole Speed"
inline constexpr platform::Color Card{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr platform::Color CardShade{0.93f, 0.91f, 0.98f, 1.0f};
inline constexpr platform::Color Accent{0.45f, 0.3f, 0.85f, 1.0f};     // panels, level pills
inline constexpr platform::Color Dim{0.05f, 0.03f, 0.12f, 0.62f};      // behind the upgrade panel
inline constexpr platform::Color Maxed{0.42f, 0.4f, 0.5f, 0.55f};      // cover of a maxed offer
inline constexpr platform::Color Player{0.2f, 0.8f, 1.0f, 1.0f};
inline constexpr platform::Color Rival1{1.0f, 0.55f, 0.2f, 1.0f};
inline constexpr platform::Color Rival2{1.0f, 0.32f, 0.55f, 1.0f};
inline constexpr platform::Color Rival3{0.62f, 0.45f, 1.0f, 1.0f};
inline constexpr platform::Color Shadow{0.13f, 0.1f, 0.24f, 0.3f};     // under the white pills

// The white pills over the scene (coins, timer, the two switches) need a
// shadow of their own to stand off a snow or sand ground.
inline void Lift(platform::Image& pill) {
    pill.shadowOffset = {0.0f, -6.0f};
    pill.shadowColor = Shadow;
}
}  // namespace HudStyle
