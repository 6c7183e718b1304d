/*
 * Puts the power-up components on one new scene object and hands each its settings or templates
 * from the loaded game data. It also connects level loading to the balls creator through a static
 * hook, which outlives this call and is replaced by the next build.
 */
#include "app/PowerUpsScene.h"

#include "app/GameData.h"
#include "app/prefabs/BallPrefab.h"
#include "app/prefabs/LightningPrefab.h"
#include "app/prefabs/RocketPrefab.h"
#include "game/flow/LevelManager.h"
#include "game/powerups/BallsCreater.h"
#include "game/powerups/HoleMagnetEffectActivator.h"
#include "game/powerups/LightningsCreater.h"
#include "game/powerups/RocketsCreator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

void BuildPowerUps(platform::Scene& scene, const GameData& data, platform::GameObject&) {
    const PowerUpsSettings& settings = data.powerUps;
    platform::GameObject& powerUps = scene.CreateGameObject("PowerUps");
    powerUps.AddComponent<HoleMagnetEffectActivator>().Configure(settings.magnetPeriod, settings.magnetDuration);
    powerUps.AddComponent<BallsCreater>().Configure(BallPrefab::Make(settings.ballRadius));
    powerUps.AddComponent<RocketsCreator>().Configure(RocketPrefab::Make(settings.rocketSpeed));
    // The bolt and the ground flash are separate templates, passed with both widths in one struct
    // that is moved away at the end.
    LightningsCreater::Wiring lightnings;
    lightnings.lightningTemplate = LightningPrefab::Make();
    lightnings.lightningParticleForGround = LightningPrefab::MakeGroundFlash();
    lightnings.mainLightningWidth = settings.mainLightningWidth;
    lightnings.otherLightningsWidth = settings.otherLightningsWidth;
    powerUps.AddComponent<LightningsCreater>().Configure(std::move(lightnings));

    // Every level load clears the balls of the scene's creator.
    LevelManager::ResetBallsHook = [] {
        // The creator is looked up when the hook runs, not captured here, so the hook holds no
        // pointer to a scene object that may be gone; without a creator it does nothing.
        if (BallsCreater* balls = BallsCreater::Instance()) balls->ResetBalls();
    };
}
