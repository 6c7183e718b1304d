#pragma once

namespace platform {
class GameObject;
class RectTransform;
class Toggle;
}  // namespace platform

// The haptics switch in the top-right corner; UIController shows exactly one
// of its two icons.
struct HapticToggleHud {
    platform::Toggle* toggle = nullptr;
    platform::GameObject* on = nullptr;
    platform::GameObject* off = nullptr;
};
HapticToggleHud BuildHapticToggle(platform::RectTransform& parent);
