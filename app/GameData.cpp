#include "app/GameData.h"

#include "app/LevelsData.h"
#include "app/hud/UpgradeOffersData.h"
#include "app/prefabs/Figure.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "framework/services/SoundManager.h"
#include "platform/core/DataFile.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSettings.h"

namespace {

// Every effect the game plays must be there as a WAV file, headless or not:
// a missing one would only be missed in a window, and silently.
void CheckSoundFiles() {
    using KeldoGames::SoundManager;
    std::vector<std::string> names = {SoundManager::Upgrade,   SoundManager::Magnet, SoundManager::Balls,
                                      SoundManager::Rockets,   SoundManager::Lightning, SoundManager::Tick,
                                      SoundManager::Win,       SoundManager::Lose,   SoundManager::Button};
    for (int note = 1; note <= SoundManager::SwallowNotes; ++note) names.emplace_back(SoundManager::SwallowNote(note));
    for (const std::string& name : names) {
        const std::filesystem::path file = platform::Assets::Path("sounds/" + name + ".wav");
        const std::string bytes = platform::ReadDataFile(file);
        if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
            throw platform::DataError(file.string(), "", "is not a WAV file");
    }
}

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
        CheckSoundFiles();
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
    GameData data;
    data.upgrades = std::move(*upgrades.data);
    data.offers = std::move(*offers.offers);
    data.upgradeBar = *bar.data;
    data.camera = *camera.data;
    try {
        data.levels = LoadLevelsData(platform::Assets::Path("levels/levels.json"), TargetTemplate);
        data.powerUps = LoadPowerUpsSettings(platform::Assets::Path("powerups.json"));
        data.presentation = LoadPresentationSettings(platform::Assets::Path("presentation.json"));
    } catch (const platform::DataError& e) {
        result.error = e.what();
        return result;
    }
    result.data = std::move(data);
    return result;
}
