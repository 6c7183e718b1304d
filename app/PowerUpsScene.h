#pragma once
// The power-ups of the game scene: the magnet's timing, the balls, rockets
// and lightnings creators with their templates. The level load's balls reset
// is set to the balls creator here.

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
struct GameData;

// The values come from the data's power-ups settings (assets/powerups.json).
void BuildPowerUps(platform::Scene& scene, const GameData& data, platform::GameObject& hole);
