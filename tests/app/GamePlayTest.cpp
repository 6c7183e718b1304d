// The whole game scene, played headless through the real input path: the
// pointer works the floating joystick, the hole swallows, the goal is reached
// or the clock runs out, the popups' buttons load the next attempt.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameData.h"
#include "app/GameScene.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteDetector.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTimer.h"
#include "game/hole/Hole.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/TempDataFolder.h"
#include "platform/render/Material.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

// One block of four figures worth 5 points each just ahead of the hole's
// start; half of them (10 points) win. A short clock for the losing case.
LevelData SmallLevel(int time) {
    LevelData level;
    level.name = "small";
    level.targetTemplates = {HoleTargetPrefab::Make()};
    HoleTargetParameters block;
    block.points = 5;
    block.size = 1.0f;
    block.countOnGrid = 2;
    block.materials = {Material::Create("Red", {1, 0.3f, 0.3f})};
    level.targtsParameters = {block};
    level.gridElementSize = 2.0f;
    level.rowsCount = 1;
    level.columnsCount = 1;
    level.winPercent = 50;
    level.time = time;
    return level;
}

class GamePlay : public ::testing::Test {
protected:
    void Start(std::vector<LevelData> levels, std::optional<int> startLevel = std::nullopt) {
        Assets::SetRoot(GOBBLE_ASSETS_DIR);
        GameDataResult loaded = LoadGameData();
        ASSERT_TRUE(loaded.data) << loaded.error;
        data = std::move(*loaded.data);
        data.levels = std::move(levels);
        engine = std::make_unique<Engine>(EngineConfig{.dataDir = folder.Path(), .seed = 3});
        input = &static_cast<ScriptedInput&>(engine->AddSystem(std::make_unique<ScriptedInput>()));
        engine->AddSystem(std::make_unique<UISystem>());
        engine->RegisterScene(1, "Game", [this, startLevel](Scene& s) { BuildGameScene(s, data, GameSetup{startLevel}); });
        engine->LoadSceneImmediate(1);
        GameManager* game = GameManager::Instance();
        ASSERT_NE(game, nullptr);
        game->LevelStartEvent.Subscribe([this](int i) { starts.push_back(i); });
        game->LevelCompletedEvent.Subscribe([this](int i) { wins.push_back(i); });
        game->LevelFailEvent.Subscribe([this](int i) { fails.push_back(i); });
    }

    // Runs until `done` or `seconds` of game time have passed.
    template <class Pred>
    void RunUntil(Pred done, float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames && !done(); ++i) engine->RunFrame();
    }
    int Frame() const { return Time::FrameCount(); }

    // A press at the panel's button, released a few frames later.
    void Click(const char* popupName) {
        GameObject* popup = FindObject(popupName);
        ASSERT_NE(popup, nullptr);
        Transform* button = popup->GetTransform().Find("Card/Button");
        ASSERT_NE(button, nullptr);
        const glm::vec2 at = button->GetGameObject().GetComponent<RectTransform>()->GetScreenPosition();
        input->Press(Frame() + 1, at);
        input->Release(Frame() + 3);
        RunUntil([] { return false; }, 4.0f / 60.0f);
    }

    GameObject* FindObject(const std::string& name) {
        for (const auto& go : engine->ActiveScene().Objects())
            if (go->GetName() == name) return go.get();
        return nullptr;
    }

    TempDataFolder folder;
    GameData data;
    std::unique_ptr<Engine> engine;
    ScriptedInput* input = nullptr;
    std::vector<int> starts, wins, fails;
};

const glm::vec2 Centre{540.0f, 700.0f};

}  // namespace

TEST_F(GamePlay, DraggingTheHoleOverTheCrowdWinsAndNextStartsTheNextLevel) {
    Start({SmallLevel(60), SmallLevel(60)});
    ASSERT_EQ(LevelCompleteDetector::Instance()->PointsCountToWin(), 10);
    ASSERT_EQ(HoleTargetsGrid::Instance()->Targets().size(), 4u);

    // Nothing starts before frame 31, however long the pointer is held.
    input->Press(5, Centre);
    RunUntil([] { return false; }, 25.0f / 60.0f);
    EXPECT_FALSE(GameManager::Instance()->IsGameStarted());
    RunUntil([this] { return !starts.empty(); }, 1.0f);
    ASSERT_EQ(starts, std::vector<int>{0});
    EXPECT_EQ(Frame(), 31) << "play starts in the first frame after frame 30";

    // Push the joystick forward (up the screen) and sweep the block.
    const glm::vec3 before = Hole::Instance()->Position();
    input->Move(Frame() + 1, Centre + glm::vec2(0, 160));
    RunUntil([] { return false; }, 0.3f);
    EXPECT_GT(Hole::Instance()->Position().z, before.z + 0.5f) << "forward on the screen is forward in the world";
    // Then chase the nearest figure, as a player would, re-aiming a few times a second.
    for (int aim = 0; aim < 100 && wins.empty(); ++aim) {
        const glm::vec3 hole = Hole::Instance()->Position();
        glm::vec2 best(0.0f);
        float bestDistance = 1e9f;
        for (const auto& target : HoleTargetsGrid::Instance()->Targets()) {
            if (!target || target->IsCollected()) continue;
            const glm::vec3 p = target->GetTransform().GetPosition();
            const glm::vec2 d(p.x - hole.x, p.z - hole.z);
            if (glm::length(d) < bestDistance) bestDistance = glm::length(d), best = d;
        }
        const glm::vec2 dir = bestDistance > 1e-3f && bestDistance < 1e9f ? best / bestDistance : glm::vec2(0, 1);
        input->Move(Frame() + 1, Centre + dir * 160.0f);
        RunUntil([this] { return !wins.empty(); }, 0.15f);
    }
    ASSERT_EQ(wins, std::vector<int>{0}) << "points " << Hole::Instance()->AccumulatedPoints();
    EXPECT_EQ(Hole::Instance()->AccumulatedPoints(), 10) << "the points stop at the goal";
    EXPECT_FALSE(GameManager::Instance()->IsGameStarted());
    EXPECT_TRUE(FindObject("LevelUp")->IsActiveSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(LevelManager::CurrentLevelKey), 1) << "the next level is stored at the win";
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 0);
    input->Release(Frame() + 1);
    RunUntil([] { return false; }, 0.1f);

    Click("LevelUp");
    RunUntil([this] { return starts.size() > 1; }, 0.5f);
    EXPECT_EQ(starts, (std::vector<int>{0, 1}));
    EXPECT_FALSE(FindObject("LevelUp")->IsActiveSelf());
    EXPECT_FALSE(FindObject("Loading")->IsActiveSelf());
    EXPECT_TRUE(GameManager::Instance()->IsGameStarted());
    EXPECT_EQ(Hole::Instance()->AccumulatedPoints(), 0);
}

TEST_F(GamePlay, AStillHoleRunsOutOfTimeAndReplayLoadsTheSameLevel) {
    Start({SmallLevel(3)});
    input->Press(40, Centre);
    input->Release(42);
    RunUntil([this] { return !fails.empty(); }, 5.0f);
    ASSERT_EQ(fails, std::vector<int>{0});
    EXPECT_TRUE(wins.empty());
    EXPECT_EQ(LevelTimer::Instance()->RemainingTime(), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(LevelManager::CurrentLevelKey, 0), 0) << "a loss stores nothing";
    RunUntil([] { return false; }, 0.2f);
    EXPECT_TRUE(FindObject("GameOver")->IsActiveSelf()) << "the fail popup shows a moment later";

    Click("GameOver");
    RunUntil([this] { return starts.size() > 1; }, 0.5f);
    EXPECT_EQ(starts, (std::vector<int>{0, 0}));
    EXPECT_EQ(HoleTargetsGrid::Instance()->Targets().size(), 4u);
}

TEST_F(GamePlay, AStartLevelFromTheCommandLineLeavesTheStoredLevelAlone) {
    Start({SmallLevel(60), SmallLevel(30), SmallLevel(20)}, 2);
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 2);
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelData().time, 20);
    EXPECT_FALSE(PlayerPrefs::HasKey(LevelManager::CurrentLevelKey));
}
