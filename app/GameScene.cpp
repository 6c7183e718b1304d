#include "app/GameScene.h"

#include "framework/serialization/SerializationCenter.h"
#include "framework/serialization/SerializationEventsCaller.h"
#include "game/upgrades/HoleUpgrades.h"

void BuildGameScene(platform::Scene& scene, const GameData& data, const GameSetup& /*setup*/) {
    scene.CreateGameObject("SerializationCenter").AddComponent<KeldoGames::Serialization::SerializationCenter>();

    // The table loads its stored levels at creation (its settings ask for it),
    // so the data must be in place before the build ends and Awake runs.
    platform::GameObject& upgrades = scene.CreateGameObject("HoleUpgrades");
    upgrades.AddComponent<HoleUpgrades>().SetData(data.upgrades);
    upgrades.AddComponent<KeldoGames::Serialization::SerializationEventsCaller>();
}
