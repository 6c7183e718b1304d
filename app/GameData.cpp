#include "app/GameData.h"

#include "app/prefabs/Figure.h"
#include "platform/core/DataFile.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSettings.h"

GameDataResult LoadGameData() {
    GameDataResult result;
    // Layers, world settings and the figure's clips are read here, not on
    // first use, so a bad file stops start-up instead of a frame of play.
    try {
        platform::PhysicsLayers::LoadDefaultAssets();
        platform::PhysicsSettings::LoadDefaultAssets();
        Figure::Controller();
    } catch (const platform::DataError& e) {
        result.error = e.what();
        return result;
    }
    HoleUpgradesDataResult upgrades = LoadHoleUpgradesData(platform::Assets::Path("upgrades/hole_upgrades.json"));
    if (!upgrades) {
        result.error = upgrades.error;
        return result;
    }
    result.data = GameData{std::move(*upgrades.data)};
    return result;
}
