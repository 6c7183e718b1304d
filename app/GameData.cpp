#include "app/GameData.h"

#include "app/LevelsData.h"
#include "app/hud/UpgradeOffersData.h"
#include "app/prefabs/Figure.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "platform/core/DataFile.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSettings.h"

namespace {

// The target templates a level file may name.
platform::Prefab TargetTemplate(const std::string& name) {
    if (name == "figure") return HoleTargetPrefab::Make();
    return {};
}

}  // namespace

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
    UpgradeOffersResult offers = LoadUpgradeOffers(platform::Assets::Path("upgrades/offers.json"));
    if (!offers) {
        result.error = offers.error;
        return result;
    }
    UpgradeBarDataResult bar = LoadUpgradeBarData(platform::Assets::Path("upgrades/upgrade_bar.json"));
    if (!bar) {
        result.error = bar.error;
        return result;
    }
    CameraFollowerDataResult camera = LoadCameraFollowerData(platform::Assets::Path("camera.json"));
    if (!camera) {
        result.error = camera.error;
        return result;
    }
    GameData data{std::move(*upgrades.data), std::move(*offers.offers), {}, *bar.data, *camera.data};
    try {
        data.levels = LoadLevelsData(platform::Assets::Path("levels/levels.json"), TargetTemplate);
    } catch (const platform::DataError& e) {
        result.error = e.what();
        return result;
    }
    result.data = std::move(data);
    return result;
}
