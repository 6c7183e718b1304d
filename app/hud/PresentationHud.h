#pragma once
// What frames play beyond the core HUD: the rivals' pace, the power-up icons,
// the radar marker, the coin counter with its fly-in coins, the win show
// (confetti and a cheer with the win popup), the ground's colour per opening
// of the game scene and each level's own look over it (LevelLook), the log
// switch and the pause while the window is in the background.

namespace platform {
class GameObject;
class RectTransform;
class Scene;
class Transform;
}  // namespace platform

struct PresentationWiring {
    platform::RectTransform* hudRoot = nullptr;  // the HUD's stretched root on the canvas
    platform::GameObject* camera = nullptr;      // the main camera's object
    platform::GameObject* hole = nullptr;        // the player's hole
    platform::GameObject* raceGroup = nullptr;   // the race group (with BotProgressGroupValueSetter); may be null
    platform::Transform* levelContainer = nullptr;  // where each level's scenery is built; may be null
};

struct PresentationSettings;

// `settings`: the cheers, the ground's colours and the lights (assets/presentation.json).
void BuildPresentation(platform::Scene& scene, const PresentationWiring& wiring, const PresentationSettings& settings);
