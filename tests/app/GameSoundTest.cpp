// The game scene, headless, asks for the right effects at the right moments;
// no sound device is ever opened.
#include "GameRun.h"
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/GameData.h"
#include "app/GameScene.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "framework/services/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/hole/Hole.h"
#include "game/powerups/BallsCreater.h"
#include "game/powerups/HoleMagnetEffectActivator.h"
#include "game/powerups/LightningsCreater.h"
#include "game/powerups/RocketsCreator.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/TempDataFolder.h"
#include "platform/render/Material.h"
#include "platform/services/Audio.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace platform;
using KeldoGames::SoundManager;

namespace {

// Four figures worth 5 points ahead of the hole; two of them win.
LevelData SmallLevel(int time) { return gamerun::Level(time); }

// The fixture assembles the scene itself instead of using GameRun. Audio is reached through static
// functions, so its switches and counts outlast a test and Start has to put them back before the
// scene is built.
class GameSound : public ::testing::Test {
protected:
    void Start(int levelTime) {
        Audio::SetEnabled(true);
        Audio::SetMuted(false);
        Audio::ResetCounts();
        Assets::SetRoot(GOBBLE_ASSETS_DIR);
        GameDataResult loaded = LoadGameData();
        ASSERT_TRUE(loaded.data) << loaded.error;
        data = std::move(*loaded.data);
        data.levels = {SmallLevel(levelTime)};
        engine = std::make_unique<Engine>(EngineConfig{.dataDir = folder.Path(), .seed = 3});
        input = &static_cast<ScriptedInput&>(engine->AddSystem(std::make_unique<ScriptedInput>()));
        engine->AddSystem(std::make_unique<UISystem>());
        // The builder runs again at a reload and reads the data member through the captured
        // pointer, so the levels set above must stay in place as long as the engine lives.
        engine->RegisterScene(1, "Game", [this](Scene& s) { BuildGameScene(s, data); });
        engine->LoadSceneImmediate(1);
        // A tap starts play (after frame 30).
        input->Press(40, Centre);
        input->Release(42);
        // Running to frame 45 takes the scene past the release at 42, so a test begins with play
        // under way and the pointer up.
        Run(45);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine->RunFrame();
    }
    // The limit is a number of frames here, not seconds as in GameRun.
    template <class Pred>
    void RunUntil(Pred done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) engine->RunFrame();
    }
    // A press on the named object (or on its child at `path`), released a few frames later.
    void Tap(const std::string& name, const char* path = nullptr) {
        Transform* target = nullptr;
        // Inactive objects are passed over, so a popup that is not showing cannot be tapped. The
        // loop does not stop at a match: with several active objects of one name, the last is
        // used.
        for (const auto& go : engine->ActiveScene().Objects())
            if (go->GetName() == name && go->IsActiveInHierarchy()) target = &go->GetTransform();
        if (target && path) target = target->Find(path);
        ASSERT_NE(target, nullptr) << name;
        const glm::vec2 at = target->GetGameObject().GetComponent<RectTransform>()->GetScreenPosition();
        // The press falls in the next frame and the release two frames later; running four frames
        // gets both processed before the caller checks anything.
        input->Press(Time::FrameCount() + 1, at);
        input->Release(Time::FrameCount() + 3);
        Run(4);
    }
    // Returns copies in the order of the requests, so front and back are the first and last time
    // the effect was asked for.
    std::vector<Audio::Request> Named(const std::string& name) const {
        std::vector<Audio::Request> out;
        for (const auto& r : Audio::Requests())
            if (r.name == name) out.push_back(r);
        return out;
    }

    static constexpr glm::vec2 Centre{540.0f, 700.0f};
    // Members are destroyed in reverse order, so the engine goes before the data and the folder it
    // works on. The input pointer does not own its object; the engine does.
    TempDataFolder folder;
    GameData data;
    std::unique_ptr<Engine> engine;
    ScriptedInput* input = nullptr;
};

}  // namespace

TEST_F(GameSound, TheLastSecondsTickThenTheLossAndTheReplayButtonSound) {
    Start(7);
    ASSERT_TRUE(GameManager::Instance()->IsGameStarted());
    // Seven seconds of play leave room before the five ticking ones. The limit of 540 frames, nine
    // seconds, only ends the loop if the loss never comes.
    RunUntil([] { return !GameManager::Instance()->IsGameStarted(); }, 9 * 60);
    const auto ticks = Named(SoundManager::Tick);
    ASSERT_EQ(ticks.size(), 5u) << "one per second from 5 down to 1";
    EXPECT_GT(ticks.back().pitch, ticks.front().pitch);
    EXPECT_EQ(Audio::Count(SoundManager::Lose), 1);
    EXPECT_EQ(Audio::Count(SoundManager::Win), 0);
    // No button sound so far means that the single one counted after the tap belongs to that tap.
    EXPECT_EQ(Audio::Count(SoundManager::Button), 0);
    Run(30);  // the popup shows a moment later
    Tap("GameOver", "Card/Button");
    EXPECT_EQ(Audio::Count(SoundManager::Button), 1);

    EXPECT_FALSE(Audio::HasBackend());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a headless run opens no sound device";
}

TEST_F(GameSound, SwallowsRiseInPitchAndTheWinAndAnUpgradeAreHeard) {
    Start(60);
    // Drop the hole onto each figure in turn, quickly, as a streak.
    for (int n = 0; n < 8 && Audio::Count(SoundManager::Win) == 0; ++n) {
        for (const auto& target : HoleTargetsGrid::Instance()->Targets()) {
            if (!target || target->IsCollected()) continue;
            Hole::Instance()->SetPosition(target->GetTransform().GetPosition());
            break;
        }
        Run(15);
    }
    const auto& requests = Audio::Requests();
    std::vector<std::string> swallows;
    for (const auto& r : requests)
        if (r.name.rfind("swallow_", 0) == 0) swallows.push_back(r.name);
    // This has to be an ASSERT, because the next checks read the first two elements.
    ASSERT_GE(swallows.size(), 2u);
    EXPECT_EQ(swallows[0], "swallow_1");
    EXPECT_EQ(swallows[1], "swallow_2") << "the second quick swallow is a note higher";
    EXPECT_EQ(Audio::Count(SoundManager::Win), 1);
    EXPECT_EQ(Audio::Count(SoundManager::Lose), 0);

    HoleUpgrades::Instance()->Upgrade(HoleUpgradeType::Size);
    EXPECT_EQ(Audio::Count(SoundManager::Upgrade), 1);
}

// The switch beside the haptics one stores the choice and silences the game;
// requests are still counted.
TEST_F(GameSound, TheSoundSwitchStoresTheChoiceAndSilences) {
    Start(60);
    ASSERT_TRUE(Audio::IsEnabled());
    Tap("SoundToggle");
    // The default of -1 keeps a missing key from passing for a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt(SoundManager::IsSoundOn, -1), 0);
    EXPECT_FALSE(Audio::IsEnabled());
    // The number of audible requests is taken after switching off. The upgrade must then raise its
    // own count to 1 while this number stays as it was.
    const int audible = Audio::GetCounts().audible;
    HoleUpgrades::Instance()->Upgrade(HoleUpgradeType::Size);
    EXPECT_EQ(Audio::Count(SoundManager::Upgrade), 1);
    EXPECT_EQ(Audio::GetCounts().audible, audible);

    Tap("SoundToggle");
    EXPECT_EQ(PlayerPrefs::GetInt(SoundManager::IsSoundOn, -1), 1);
    EXPECT_TRUE(Audio::IsEnabled());
    EXPECT_TRUE(Audio::Requests().back().audible) << "switching on is heard";
}

TEST_F(GameSound, EachPowerUpFiringHasItsOwnEffect) {
    Start(60);
    ASSERT_NE(HoleMagnetEffectActivator::Instance(), nullptr);
    ASSERT_NE(BallsCreater::Instance(), nullptr);
    ASSERT_NE(RocketsCreator::Instance(), nullptr);
    ASSERT_NE(LightningsCreater::Instance(), nullptr);
    // Clears what start-up and the starting tap may have requested, since the whole request list
    // is compared below.
    Audio::ResetCounts();
    // Raising the events directly tests the link from event to sound without having to earn or aim
    // a power-up. The expected list follows the order of these calls and allows one request for
    // each and nothing in between.
    HoleMagnetEffectActivator::Instance()->FiredEvent.Raise();
    BallsCreater::Instance()->FiredEvent.Raise();
    RocketsCreator::Instance()->FiredEvent.Raise();
    LightningsCreater::Instance()->FiredEvent.Raise();
    std::vector<std::string> names;
    for (const auto& r : Audio::Requests()) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{SoundManager::Magnet, SoundManager::Balls, SoundManager::Rockets,
                                               SoundManager::Lightning}));
}
