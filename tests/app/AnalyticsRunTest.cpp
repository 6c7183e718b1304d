// A run from the start-up scene through two lost attempts, read back from the
// analytics file the client writes.
#include "GameRun.h"
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameData.h"
#include "app/GameScene.h"
#include "app/StartupScene.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "framework/services/RetentionAnalytics.h"
#include "game/flow/GameManager.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/TempDataFolder.h"
#include "platform/render/Material.h"
#include "platform/services/Analytics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

// Four figures no one steers to, and a three-second clock: every attempt is lost.
LevelData ShortLevel() { return gamerun::Level(3); }

// Reads one JSON object per line and writes each as its name followed by its arguments in
// brackets: name level_started with args [1] becomes "level_started(1)". An event without
// arguments stays a bare name.
std::vector<std::string> Events(const std::filesystem::path& file) {
    std::vector<std::string> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        std::string e = j["name"];
        for (int arg : j["args"]) e += "(" + std::to_string(arg) + ")";
        events.push_back(e);
    }
    return events;
}

}  // namespace

TEST(AnalyticsRun, TheFileHoldsTheLaunchTutorialAndEachAttemptInOrder) {
    TempDataFolder folder;
    Assets::SetRoot(GOBBLE_ASSETS_DIR);
    GameDataResult loaded = LoadGameData();
    ASSERT_TRUE(loaded.data) << loaded.error;
    GameData data = std::move(*loaded.data);
    // Replaces the shipped levels with two short ones and keeps the rest of the loaded data.
    data.levels = {ShortLevel(), ShortLevel()};
    {
        // The inner block ends the engine's life before the file is read below, while the folder
        // and data, declared outside, outlive it.
        Engine engine(EngineConfig{.dataDir = folder.Path(), .seed = 3});
        auto& input = static_cast<ScriptedInput&>(engine.AddSystem(std::make_unique<ScriptedInput>()));
        engine.AddSystem(std::make_unique<UISystem>());
        engine.RegisterScene(0, "Startup", BuildStartupScene);
        // The scene is built again for the second attempt, so data is captured by reference and
        // has to stay alive as long as the engine.
        engine.RegisterScene(1, "Game", [&data](Scene& s) { BuildGameScene(s, data, GameSetup{1}); });
        engine.LoadSceneImmediate(0);
        engine.RunFrame();
        // One frame is enough for the start-up scene to hand over to the game scene.
        ASSERT_EQ(engine.ActiveScene().GetName(), "Game");
        std::vector<int> fails;
        GameManager::Instance()->LevelFailEvent.Subscribe([&fails](int level) { fails.push_back(level); });

        // A short touch, down at frame 40 and up at frame 42, starts play; nothing steers
        // afterwards.
        input.Press(40, {540, 700});
        input.Release(42);
        // Stops at the first failure. The limit of 600 frames turns a failure that never comes
        // into a failed assertion rather than an endless loop.
        for (int i = 0; i < 600 && fails.empty(); ++i) engine.RunFrame();
        ASSERT_EQ(fails.size(), 1u);
        engine.RunFrames(30);  // the fail popup shows a moment later
        GameObject* popup = nullptr;
        for (const auto& go : engine.ActiveScene().Objects())
            if (go->GetName() == "GameOver") popup = go.get();
        ASSERT_NE(popup, nullptr);
        // Found by its path under the popup, so renaming or moving the card or its button breaks
        // this test.
        Transform* replay = popup->GetTransform().Find("Card/Button");
        ASSERT_NE(replay, nullptr);
        // Pressing where the button is on screen sends the replay through the UI system, like a
        // player's touch, instead of calling the handler.
        const glm::vec2 at = replay->GetGameObject().GetComponent<RectTransform>()->GetScreenPosition();
        // Counted from the current frame, as the number of frames played so far depends on when
        // the attempt was lost.
        input.Press(Time::FrameCount() + 1, at);
        input.Release(Time::FrameCount() + 3);
        for (int i = 0; i < 600 && fails.size() < 2; ++i) engine.RunFrame();
        ASSERT_EQ(fails.size(), 2u);
        EXPECT_FALSE(PlayerPrefs::GetString(KeldoGames::RetentionAnalytics::FirstRunDateKey).empty());
    }
    // The order matters as much as the names: the tutorial events stand only in the first attempt,
    // and the second goes straight from gameplay_started to level_started.
    EXPECT_EQ(Events(folder.File(Analytics::FileName)),
              (std::vector<std::string>{"main_menu_loaded", "tutorial_step_started(0)", "tutorial_step_completed",
                                        "gameplay_started", "level_started(1)", "level_failed", "gameplay_started",
                                        "level_started(1)", "level_failed"}));
}
