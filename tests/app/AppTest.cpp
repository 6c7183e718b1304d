/*
 * Checks how the application is wired: which data folder the options lead to, and that the
 * registered scenes start the game. The first test changes an environment variable and puts it
 * back; the second runs a bare engine for a few frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/App.h"
#include "app/GameData.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/DataFile.h"

// Windowed runs resolve the data folder as headless ones do, so progress
// reaches disk either way.
TEST(CommandLineTest, WindowedAndHeadlessRunsShareTheDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, since the pointer from getenv may not survive the setenv below.
    const std::string saved = old ? old : "";
    const std::filesystem::path xdg = std::filesystem::temp_directory_path() / "gobble-cli-xdg";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    CommandLine windowed;
    CommandLine headless;
    headless.headless = true;
    EXPECT_EQ(MakeEngineConfig(windowed).dataDir, xdg / "gobble");
    EXPECT_EQ(MakeEngineConfig(headless).dataDir, xdg / "gobble");
    // A folder given in the options wins over the environment.
    windowed.dataDir = "/tmp/elsewhere";
    EXPECT_EQ(MakeEngineConfig(windowed).dataDir, "/tmp/elsewhere");
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST(AppTest, TheStartupSceneOpensTheGameScene) {
    platform::Assets::SetRoot(GOBBLE_ASSETS_DIR);
    GameDataResult loaded = LoadGameData();
    ASSERT_TRUE(loaded.data) << loaded.error;
    CommandLine options;
    options.headless = true;
    options.level = 2;
    platform::Engine engine;
    RegisterScenes(engine, options, *loaded.data);
    engine.LoadSceneImmediate(0);
    // Null here shows that the instance found after two frames comes from the game scene, not from
    // loading the start-up scene.
    EXPECT_EQ(HoleUpgrades::Instance(), nullptr);
    engine.RunFrames(2);
    EXPECT_NE(HoleUpgrades::Instance(), nullptr);
}
