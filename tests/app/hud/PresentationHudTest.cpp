// The game scene's presentation in play: rivals that move, coins that fly to
// the counter, the win show with the popup, the pause without focus.
#include "app/GameRun.h"
#include <gtest/gtest.h>

#include "app/GameData.h"
#include "app/GameScene.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelTimer.h"
#include "game/hole/Hole.h"
#include "game/powerups/BallsCreater.h"
#include "game/powerups/PowerUpHUD.h"
#include "game/hud/BotProgressGroupValueSetter.h"
#include "game/hud/LevelProgressController.h"
#include "game/hud/ScoreUIController.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptedInput.h"
#include "platform/prefs/TempDataFolder.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Audio.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

// Six figures of 5 points ahead of the hole; 10 points win.
LevelData SmallLevel() { return gamerun::Level(60); }

// The press and the later moves share this point, so a move's distance from it is the length of
// the drag.
const glm::vec2 Centre{540.0f, 700.0f};

// A whole game scene driven by scripted touches. The order in the constructor matters: data,
// engine, stored record, systems, then the scene, whose builder reads the data.
struct Game {
    explicit Game(std::string upgradesRecord = {}) {
        Assets::SetRoot(GOBBLE_ASSETS_DIR);
        GameDataResult loaded = LoadGameData();
        EXPECT_TRUE(loaded.data) << loaded.error;
        data = std::move(*loaded.data);
        // Two levels, so that there is still one with index 1 after the first is won.
        data.levels = {SmallLevel(), SmallLevel()};
        engine = std::make_unique<Engine>(EngineConfig{.dataDir = folder.Path(), .seed = 3});
        // Written before the scene loads, so whatever reads the record while the scene comes up
        // finds it there.
        if (!upgradesRecord.empty()) engine->GetPrefs().SetString("HoleUpgrades", upgradesRecord);
        input = &static_cast<ScriptedInput&>(engine->AddSystem(std::make_unique<ScriptedInput>()));
        engine->AddSystem(std::make_unique<UISystem>());
        // The builder keeps this pointer and reads data through it, so a Game has to stay where it
        // was made.
        engine->RegisterScene(1, "Game", [this](Scene& s) { BuildGameScene(s, data, {}); });
        engine->LoadSceneImmediate(1);
        // Subscribed after the load, when the scene's GameManager exists. The flag is never set
        // back, so it tells of the first win only.
        GameManager::Instance()->LevelCompletedEvent.Subscribe([this](int) { won = true; });
    }
    // Counts 60 frames to a second and drops the fraction: 3.0 gives 180 frames.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) engine->RunFrame();
    }
    // Chases the nearest figure until the level is won.
    void PlayToWin() {
        // At most 100 aims of 9 frames, 900 frames in all. It can end without a win, so the caller
        // has to check won.
        for (int aim = 0; aim < 100 && !won; ++aim) {
            const glm::vec3 hole = Hole::Instance()->Position();
            // Straight ahead is the direction when no figure is left to chase.
            glm::vec2 best(0, 1);
            float bestDistance = 1e9f;
            for (const auto& target : HoleTargetsGrid::Instance()->Targets()) {
                if (!target || target->IsCollected()) continue;
                const glm::vec3 p = target->GetTransform().GetPosition();
                const glm::vec2 d(p.x - hole.x, p.z - hole.z);
                // A figure right at the hole's centre is passed over, since dividing by a length
                // near zero gives no usable direction.
                if (glm::length(d) < bestDistance && glm::length(d) > 1e-3f) bestDistance = glm::length(d), best = d / glm::length(d);
            }
            // The world's x and z become the screen's x and y. A figure 3 to the right and 4 ahead
            // gives the direction (0.6, 0.8), so the touch moves to (636, 828). This relies on an
            // earlier press at Centre.
            input->Move(Time::FrameCount() + 1, Centre + best * 160.0f);
            for (int i = 0; i < 9 && !won; ++i) engine->RunFrame();
        }
    }
    template <class T>
    T* Find(const std::string& name) {
        // The first object with the name decides: if it lacks the component the result is null,
        // even if a later one of that name has it.
        for (const auto& go : engine->ActiveScene().Objects())
            if (go->GetName() == name) return go->GetComponent<T>();
        return nullptr;
    }

    // Declared before the engine and so destroyed after it: the engine's data folder outlives the
    // engine.
    TempDataFolder folder;
    GameData data;
    std::unique_ptr<Engine> engine;
    // Owned by the engine, which took it over in AddSystem.
    ScriptedInput* input = nullptr;
    bool won = false;
};

}  // namespace

TEST(PresentationHud, RivalsRunCoinsFlyInAndTheWinShowPlaysWithThePopup) {
    Game game;
    auto rivals = [] {
        std::vector<float> p;
        for (LevelProgressController* bar :
             BotProgressGroupValueSetter::Instance()->GetGameObject().GetComponentsInChildren<LevelProgressController>())
            p.push_back(bar->GetProgress());
        return p;
    };
    // The press alone starts the game. No drag follows for three seconds, yet the rivals' bars
    // must have left zero.
    game.input->Press(5, Centre);
    game.Run(3.0f);
    ASSERT_TRUE(GameManager::Instance()->IsGameStarted());
    const std::vector<float> early = rivals();
    ASSERT_EQ(early.size(), 4u);
    for (int i = 1; i < 4; ++i) EXPECT_GT(early[i], 0.0f) << "rival " << i;

    game.PlayToWin();
    ASSERT_TRUE(game.won);
    auto* confetti = game.Find<ParticleSystem>("Confetti");
    auto* cheer = game.Find<TextMesh>("WinText");
    ASSERT_TRUE(confetti && cheer);
    EXPECT_TRUE(confetti->IsAlive());
    EXPECT_TRUE(cheer->IsEnabled());
    EXPECT_FALSE(cheer->GetText().empty());
    // The rivals stand still while the popup shows (once a slide on its way has ended).
    game.Run(0.6f);
    // Taken after the slide's 0.6 seconds; a second later the values must still be equal, so even
    // a slow creep would show.
    const std::vector<float> atWin = rivals();
    game.Run(1.0f);
    for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(rivals()[i], atWin[i]);

    // Every swallowed figure has paid its coin once the coins have landed.
    ASSERT_NE(game.Find<ScoreUIController>("Count"), nullptr);
    const Text* count = game.Find<Text>("Count");
    // The 10 points that win make 10 / 5 = 2 figures, the least the next check accepts.
    const int swallowed = Hole::Instance()->AccumulatedPoints() / 5;  // 5 points a figure
    ASSERT_GE(swallowed, 2);
    EXPECT_EQ(std::stoi(count->GetText()), swallowed);

    // The next level puts the show away.
    GameManager::Instance()->LevelStartEvent.Raise(1);
    // No frame runs after the event, so the show has to be put away within Raise() itself.
    EXPECT_FALSE(cheer->IsEnabled());
    EXPECT_FALSE(confetti->IsPlaying());
}

TEST(PresentationHud, TheGamePausesWithoutFocus) {
    Game game;
    game.input->Press(5, Centre);
    game.Run(1.0f);
    // The yardstick for both halves: 120 frames without focus may take no more than 0.05 seconds
    // off it, while 60 frames with focus must take more than half a second.
    const float left = LevelTimer::Instance()->RemainingTime();
    game.engine->GetInput().hasFocus = false;
    game.Run(2.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Audio::IsMuted());
    EXPECT_NEAR(LevelTimer::Instance()->RemainingTime(), left, 0.05f);
    game.engine->GetInput().hasFocus = true;
    game.Run(1.0f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Audio::IsMuted());
    EXPECT_LT(LevelTimer::Instance()->RemainingTime(), left - 0.5f);
}

// With balls unlocked in an earlier run the row starts with their icon, whose
// ring empties as the balls' cooldown runs.
TEST(PresentationHud, TheBallsIconFollowsTheCooldown) {
    // Every level in the record is 0 except _ballCountLevel, so balls are the only power-up the
    // row has to show.
    Game game("_speedLevel!0;_sizeLevel!0;_magnetDistanceLevel!0;_ballSizeLevel!0;_ballSpeedLevel!0;_ballCountLevel!1;"
              "_rocketRadiusesLevel!0;_rocketFrequenciesLevel!0;_lightningRadiusLevel!0;_lightningFrequenciesLevel!0;");
    BallsCreater& balls = game.engine->CreateGameObject("BallsCreater").AddComponent<BallsCreater>();
    PowerUpHUD* icon = game.engine->FindFirstObjectOfType<PowerUpHUD>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Type(), PowerUpType::Balls);
    Image* ring = icon->GetTransform().Find("Fill")->GetGameObject().GetComponent<Image>();
    game.Run(0.2f);
    EXPECT_EQ(ring->GetFillAmount(), 1.0f) << "full before the first cooldown";
    // Frames have already run, so the press is set for the next one and not for a fixed number.
    game.input->Press(Time::FrameCount() + 1, Centre);
    game.Run(1.0f + BallsCreater::CooldownSeconds / 2);
    // The wide margin allows for when the cooldown began. The ring is held to 0.01 of the
    // cooldown's own value, wherever that stands.
    EXPECT_NEAR(balls.RemainedTime01(), 0.5f, 0.1f);
    EXPECT_NEAR(ring->GetFillAmount(), balls.RemainedTime01(), 0.01f);
}
