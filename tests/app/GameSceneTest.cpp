/*
 * Builds the scene twice over one temporary data folder and shows that an upgrade bought in the
 * first run is there in the second. The two runs share nothing but that folder and the loaded
 * data, because each engine is local to the lambda and is destroyed when it returns.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameData.h"
#include "app/GameScene.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"

namespace {

struct TempFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("gobble-gamescene-" + std::to_string(::getpid()));
    TempFolder() { std::filesystem::remove_all(path); }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST(GameSceneTest, TheShippedDataLoadsAndUpgradesPersistAcrossRuns) {
    platform::Assets::SetRoot(GOBBLE_ASSETS_DIR);
    GameDataResult loaded = LoadGameData();
    ASSERT_TRUE(loaded.data) << loaded.error;
    TempFolder folder;
    auto run = [&](bool upgrade) {
        platform::EngineConfig config;
        config.dataDir = folder.path;
        platform::Engine engine(config);
        engine.RegisterScene(1, "Game", [&](platform::Scene& s) { BuildGameScene(s, *loaded.data); });
        engine.LoadSceneImmediate(1);
        engine.RunFrame();
        HoleUpgrades* upgrades = HoleUpgrades::Instance();
        EXPECT_NE(upgrades, nullptr);
        // The level is read before the upgrade, so the first run returns 0 although it buys one;
        // -1 stands for no upgrades object.
        int level = upgrades ? upgrades->GetLevel(HoleUpgradeType::Size) : -1;
        if (upgrades && upgrade) upgrades->Upgrade(HoleUpgradeType::Size);
        return level;
    };
    EXPECT_EQ(run(true), 0);
    EXPECT_EQ(run(false), 1);  // a new engine (a new run) reads the stored level back
}
