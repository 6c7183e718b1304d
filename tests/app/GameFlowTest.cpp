// The game controller, the screens and the countdown in the assembled scene:
// the rules a player meets between levels rather than inside one.
#include <gtest/gtest.h>

#include "app/GameData.h"
#include "app/GameScene.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "framework/services/VibrationManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteDetector.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTimer.h"
#include "game/flow/UIController.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/TempDataFolder.h"
#include "platform/render/Material.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

LevelData Level(int time, int points = 5) {
    LevelData level;
    level.targetTemplates = {HoleTargetPrefab::Make()};
    level.targtsParameters = {HoleTargetParameters{points, 1.0f, 2, {Material::Create("Block", {0.3f, 0.6f, 1.0f})}}};
    level.gridElementSize = 2.0f;
    level.winPercent = 50;
    level.time = time;
    return level;
}

class GameFlow : public ::testing::Test {
protected:
    // A game run over the test's data folder; `before` runs with the store
    // open and empty of the game, before the scene is built.
    void Start(std::vector<LevelData> levels, const std::function<void()>& before = {}) {
        Assets::SetRoot(GOBBLE_ASSETS_DIR);
        GameDataResult loaded = LoadGameData();
        ASSERT_TRUE(loaded.data) << loaded.error;
        data = std::move(*loaded.data);
        data.levels = std::move(levels);
        engine = std::make_unique<Engine>(EngineConfig{.dataDir = folder.Path(), .seed = 5});
        input = &static_cast<ScriptedInput&>(engine->AddSystem(std::make_unique<ScriptedInput>()));
        engine->AddSystem(std::make_unique<UISystem>());
        if (before) before();
        Haptics::ResetCounts();
        engine->RegisterScene(1, "Game", [this](Scene& s) { BuildGameScene(s, data); });
        engine->LoadSceneImmediate(1);
        GameManager::Instance()->LevelStartEvent.Subscribe([this](int i) { log.push_back("start " + std::to_string(i)); });
        GameManager::Instance()->LevelRestartEvent.Subscribe([this](int i) { log.push_back("restart " + std::to_string(i)); });
        GameManager::Instance()->LevelCompletedEvent.Subscribe([this](int i) { log.push_back("won " + std::to_string(i)); });
        GameManager::Instance()->LevelFailEvent.Subscribe([this](int i) { log.push_back("failed " + std::to_string(i)); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }
    // Holds the pointer until the first frame that may start play: play starts.
    void Touch() {
        const int until = std::max(Time::FrameCount() + 1, 31);
        input->Press(Time::FrameCount() + 1, {540, 300});
        input->Release(until + 1);
        Frames(until - Time::FrameCount());
        ASSERT_TRUE(GameManager::Instance()->IsGameStarted());
    }
    GameObject* Find(const std::string& name) {
        for (const auto& go : engine->ActiveScene().Objects())
            if (go->GetName() == name) return go.get();
        return nullptr;
    }

    TempDataFolder folder;
    GameData data;
    std::unique_ptr<Engine> engine;
    ScriptedInput* input = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(GameFlow, TheCountdownWarnsInItsLastSecondsAndPulses) {
    Start({Level(12)});
    Text* timer = static_cast<Text*>(Find("Timer")->GetComponent<Text>());
    const Color normal = timer->color;
    EXPECT_EQ(timer->GetText(), "0:12");
    Touch();
    Frames(100);  // the free-running clock has ticked twice since play began: 0:10
    EXPECT_EQ(timer->GetText(), "0:10");
    EXPECT_NE(timer->color.r, normal.r) << "at the threshold the text takes the warning colour";
    float biggest = 1.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        biggest = std::max(biggest, Find("TimerPill")->GetTransform().GetLocalScale().x);
    }
    EXPECT_GT(biggest, 1.1f) << "the countdown pulses once a second while it warns";
}

TEST_F(GameFlow, ALevelAsShortAsTheThresholdWarnsFromItsLoad) {
    Start({Level(8)});
    Text* timer = Find("Timer")->GetComponent<Text>();
    EXPECT_EQ(timer->GetText(), "0:08");
    EXPECT_GT(timer->color.r, 0.9f);
    EXPECT_LT(timer->color.g, 0.5f);
}

TEST_F(GameFlow, ReplayRaisesItsRestartBeforeTheReloadAndNextWaitsAFrameBehindTheCover) {
    Start({Level(2), Level(30)});
    Touch();
    Frames(200);
    ASSERT_EQ(log.back(), "failed 0");
    Frames(10);

    UIController::Instance()->OnReplayBtnClick();
    EXPECT_TRUE(Find("Loading")->IsActiveSelf()) << "the cover is drawn in the frame of the press";
    EXPECT_EQ(log.back(), "failed 0") << "the replay waits for the next frame";
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "failed 0", "restart 0", "start 0"}));
    EXPECT_FALSE(Find("Loading")->IsActiveSelf());
    EXPECT_FALSE(Find("GameOver")->IsActiveSelf());
}

TEST_F(GameFlow, TheWinPopupHidesTheFailPopupButNotTheOtherWayRound) {
    Start({Level(30)});
    UIController& ui = *UIController::Instance();
    ui.ShowGameOver();
    Frames(10);
    ASSERT_TRUE(Find("GameOver")->IsActiveSelf());
    ui.ShowLevelUp();
    EXPECT_FALSE(Find("GameOver")->IsActiveSelf());
    EXPECT_TRUE(Find("LevelUp")->IsActiveSelf());
    ui.ShowGameOver();
    Frames(10);
    EXPECT_TRUE(Find("LevelUp")->IsActiveSelf());
    EXPECT_TRUE(Find("GameOver")->IsActiveSelf());
}

TEST_F(GameFlow, AGoalUnderTenPointsIsWonInTheFirstFrameOfPlayAndTheWinIsOnDisk) {
    Start({Level(30, 1), Level(30)});  // four figures of 1 point: 2 points, goal 0
    ASSERT_EQ(LevelCompleteDetector::Instance()->PointsCountToWin(), 0);
    Touch();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "won 0"}));
    // Stored and flushed at the win: a new store over the folder reads it.
    Prefs reread(folder.Path());
    EXPECT_EQ(reread.GetInt(LevelManager::CurrentLevelKey, -1), 1);
}

TEST_F(GameFlow, TheHapticsSwitchShowsTheStoredChoice) {
    struct Case {
        std::optional<int> stored;
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        log.clear();
        Start({Level(30)}, [&] {
            if (c.stored) PlayerPrefs::SetInt(KeldoGames::VibrationManager::IsVibrationOn, *c.stored);
        });
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        EXPECT_EQ(Find("HapticToggle")->GetComponent<Toggle>()->IsOn(), c.on);
        EXPECT_EQ(Haptics::IsEnabled(), c.on);
        EXPECT_EQ(PlayerPrefs::GetInt(KeldoGames::VibrationManager::IsVibrationOn, -1), c.on ? 1 : 0)
            << "the choice is written back at start";
        EXPECT_EQ(Haptics::GetCounts().presets[static_cast<int>(HapticPreset::MediumImpact)], 0)
            << "no haptic at start-up";
        engine.reset();
    }
}

TEST_F(GameFlow, ANegativeStoredLevelStartsAtTheFirst) {
    Start({Level(30), Level(30)}, [] { PlayerPrefs::SetInt(LevelManager::CurrentLevelKey, -4); });
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 0);
}
