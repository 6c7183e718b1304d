#pragma once

namespace platform {
class GameObject;
class RectTransform;
class Scene;
class Toggle;
}  // namespace platform

// The sound switch beside the haptics switch (top-right), a round button with
// a note that is crossed out while sound is off.
struct SoundToggleHud {
    platform::Toggle* toggle = nullptr;
    platform::GameObject* on = nullptr;
    platform::GameObject* off = nullptr;
};
SoundToggleHud BuildSoundToggle(platform::RectTransform& parent);

// Everything sound needs in the game scene: the sound manager, the wiring of
// the game's events to effects and the switch in the HUD.
SoundToggleHud BuildGameSound(platform::Scene& scene, platform::RectTransform& hudRoot);
