#include "app/GameData.h"

#include "platform/core/DataFile.h"

GameDataResult LoadGameData() {
    GameDataResult result;
    HoleUpgradesDataResult upgrades = LoadHoleUpgradesData(platform::Assets::Path("upgrades/hole_upgrades.json"));
    if (!upgrades) {
        result.error = upgrades.error;
        return result;
    }
    result.data = GameData{std::move(*upgrades.data)};
    return result;
}
