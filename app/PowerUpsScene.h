#pragma once
// The power-ups of the game scene: the magnet's timing, the balls, rockets
// and lightnings creators with their templates. The level load's balls reset
// is set to the balls creator here.

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
struct GameData;

struct PowerUpsSettings {
    int magnetPeriod = 10;    // seconds of rest between two magnets
    int magnetDuration = 5;   // seconds a magnet stays on
    float mainLightningWidth = 0.9f;
    float otherLightningsWidth = 0.35f;
};

void BuildPowerUps(platform::Scene& scene, const GameData& data, platform::GameObject& hole,
                   const PowerUpsSettings& settings = PowerUpsSettings{});
