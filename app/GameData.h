#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/PowerUpsData.h"
#include "app/hud/PresentationData.h"
#include "game/flow/LevelData.h"
#include "game/hole/CameraFollowerData.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "game/upgrades/HoleUpgradesData.h"
#include "game/upgrades/UpgradeBarData.h"

// Every designer table the game scene needs, read and validated once at
// start-up, before any scene exists.
struct GameData {
    HoleUpgradesData upgrades;
    std::vector<HoleUpgradeButtonSettings> offers;  // the upgrade panel's offers
    std::vector<LevelData> levels;                  // the designed levels in play order
    UpgradeBarData upgradeBar;                      // the upgrade bar's needs
    PowerUpsSettings powerUps;                      // magnet timing, rocket speed, ball radius, bolt widths
    PresentationSettings presentation;              // the win cheers, the ground's colours, the lights
    CameraFollowerData camera;                      // the game camera's place and lens
};

struct GameDataResult {
    std::optional<GameData> data;
    std::string error;  // "<file>: <field>: <problem>" when data is empty
};

// Reads the tables under the assets root, and the physics layers, world
// settings and figure clips that the engine keeps for itself.
GameDataResult LoadGameData();
