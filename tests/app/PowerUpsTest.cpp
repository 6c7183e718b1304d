// The power-ups in the whole game scene, headless: their cycles counted on
// the game clock from the first touch, their unlocking by upgrade levels
// stored from an earlier run or made during play, and the lightning's choice
// of targets.
#include "GameRun.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GameData.h"
#include "app/GameScene.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/powerups/Ball.h"
#include "game/powerups/BallsCreater.h"
#include "game/powerups/HoleMagnetEffectActivator.h"
#include "game/powerups/Lightning.h"
#include "game/powerups/LightningsCreater.h"
#include "game/powerups/Rocket.h"
#include "game/powerups/RocketsCreator.h"
#include "game/targets/HoleTarget.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptedInput.h"
#include "platform/prefs/TempDataFolder.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UISystem.h"

using namespace platform;
using T = HoleUpgradeType;

namespace {

// Four figures well ahead of the hole, a long clock and a goal of them all,
// so play runs on while the power-ups are timed.
LevelData QuietLevel() { return gamerun::Level(600, 5, 100); }

class PowerUps : public ::testing::Test {
protected:
    // `stored`: the upgrade record of an earlier run.
    void Start(const std::string& stored = "") {
        Assets::SetRoot(GOBBLE_ASSETS_DIR);
        GameDataResult loaded = LoadGameData();
        ASSERT_TRUE(loaded.data) << loaded.error;
        data = std::move(*loaded.data);
        data.levels = {QuietLevel()};
        data.upgrades.Values(T::RocketFrequency) = {0.0f, 0.5f, 1.0f};
        data.upgrades.Values(T::LightningFrequency) = {0.0f, 0.25f, 0.5f};
        data.upgrades.Values(T::LightningRadius) = {100.0f, 120.0f};
        engine = std::make_unique<Engine>(EngineConfig{.dataDir = folder.Path(), .seed = 5});
        if (!stored.empty()) engine->GetPrefs().SetString("HoleUpgrades", stored);
        input = &static_cast<ScriptedInput&>(engine->AddSystem(std::make_unique<ScriptedInput>()));
        engine->AddSystem(std::make_unique<UISystem>());
        engine->RegisterScene(1, "Game", [this](Scene& s) { BuildGameScene(s, data, GameSetup{}); });
        engine->LoadSceneImmediate(1);
    }
    // The first touch; returns the game clock of the first frame of play.
    float Play() {
        const int now = Time::FrameCount();
        input->Press(now + 1, {540.0f, 1500.0f});
        input->Release(std::max(now + 5, 40));
        while (!GameManager::Instance()->IsGameStarted() && Time::FrameCount() < 100) engine->RunFrame();
        return Time::GetTime();
    }
    template <class Pred>
    bool RunUntil(Pred done, float seconds) {
        const float until = Time::GetTime() + seconds;
        while (!done()) {
            if (Time::GetTime() > until) return false;
            engine->RunFrame();
        }
        return true;
    }
    void RunFor(float seconds) {
        RunUntil([] { return false; }, seconds);
    }
    template <class C>
    int CountLive() {
        int n = 0;
        for (const auto& go : engine->ActiveScene().Objects())
            if (go->IsActiveInHierarchy() && go->GetComponent<C>()) ++n;
        return n;
    }
    // Live or kept switched off for a later use.
    template <class C>
    std::vector<C*> All() {
        std::vector<C*> all;
        for (const auto& go : engine->ActiveScene().Objects())
            if (C* c = go->GetComponent<C>()) all.push_back(c);
        return all;
    }
    HoleUpgrades& Upgrades() { return *HoleUpgrades::Instance(); }

    // The order of the members matters: the engine is destroyed before the folder it stores in and
    // the data its scene builder refers to. The engine owns the input, so that pointer is valid
    // only as long as the engine.
    TempDataFolder folder;
    GameData data;
    std::unique_ptr<Engine> engine;
    ScriptedInput* input = nullptr;
};

// One frame at 60 frames a second, the unit of the tolerances below.
constexpr float Frame = 1.0f / 60.0f;

}  // namespace

// Follows two rounds of the cycle, 10 s of rest and 5 s on. The wait before Play shows that the
// countdown stands still until the first touch; otherwise 0.2 s of 10 would already have lowered
// it to 0.98.
TEST_F(PowerUps, TheMagnetComesOnAfterEachRestAndStaysOnForItsDuration) {
    Start("_magnetDistanceLevel!1;");
    HoleMagnetEffectActivator& magnet = *HoleMagnetEffectActivator::Instance();
    RunFor(0.2f);
    EXPECT_EQ(magnet.RemainedTime01(), 1.0f) << "full until play starts";
    const float t0 = Play();
    ASSERT_TRUE(RunUntil([&] { return magnet.IsActive(); }, 11.0f));
    EXPECT_GT(Time::GetTime(), t0 + 10.0f);
    EXPECT_LE(Time::GetTime(), t0 + 10.0f + 2 * Frame);
    EXPECT_EQ(magnet.RemainedTime01(), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !magnet.IsActive(); }, 6.0f));
    const float off = Time::GetTime();
    EXPECT_NEAR(off, t0 + 15.0f, 3 * Frame);
    ASSERT_TRUE(RunUntil([&] { return magnet.IsActive(); }, 11.0f));
    // Measured from the moment it went off: the next rest starts when the effect ends, not when it
    // began.
    EXPECT_GT(Time::GetTime(), off + 10.0f);
    EXPECT_LE(Time::GetTime(), off + 10.0f + 2 * Frame);
    EXPECT_EQ(magnet.ActivationCount(), 2);
}

TEST_F(PowerUps, ALockedMagnetNeverComesOnUntilItsFirstUpgradeSwitchesItOnAtOnce) {
    Start();
    HoleMagnetEffectActivator& magnet = *HoleMagnetEffectActivator::Instance();
    Play();
    // Longer than the 10 s rest, so a magnet that was merely cooling down would have come on by
    // now.
    RunFor(12.0f);
    EXPECT_FALSE(magnet.IsUnlocked());
    EXPECT_EQ(magnet.ActivationCount(), 0);
    Upgrades().Upgrade(T::MagnetDistance);
    engine->RunFrame();
    EXPECT_TRUE(magnet.IsActive());
    EXPECT_TRUE(magnet.IsUnlocked());
}

TEST_F(PowerUps, BallWavesCoolDownTenSecondsRollTenSecondsAndGoWithinTwo) {
    Start("_ballCountLevel!2;");
    BallsCreater& balls = *BallsCreater::Instance();
    EXPECT_EQ(balls.RemainedTime01(), 1.0f);
    const float t0 = Play();
    RunFor(5.0f);
    // Half of the 10 s cooldown is left. The tolerance of 0.02 stands for 0.2 s.
    EXPECT_NEAR(balls.RemainedTime01(), 0.5f, 0.02f);
    ASSERT_TRUE(RunUntil([&] { return balls.WaveCount() == 1; }, 6.0f));
    EXPECT_NEAR(Time::GetTime(), t0 + 10.0f, 3 * Frame);
    EXPECT_EQ(balls.Balls().size(), 2u) << "BallCount's value at level 2";
    // The list empties when the wave ends, though the balls themselves may stay for up to 2 s;
    // hence the separate count of live balls below.
    ASSERT_TRUE(RunUntil([&] { return balls.Balls().empty(); }, 11.0f));
    EXPECT_NEAR(Time::GetTime(), t0 + 20.0f, 4 * Frame);
    RunFor(2.05f);
    EXPECT_EQ(CountLive<Ball>(), 0);
    ASSERT_TRUE(RunUntil([&] { return balls.WaveCount() == 2; }, 9.0f));
    // 10 s of cooldown, 10 s of rolling and 10 s of cooldown again: the time the balls take to
    // vanish does not delay the next wave.
    EXPECT_NEAR(Time::GetTime(), t0 + 30.0f, 6 * Frame);
}

TEST_F(PowerUps, ABallUpgradeEndsTheCooldownAndALevelLoadClearsTheWaveButKeepsTheCycle) {
    Start("_ballCountLevel!1;");
    BallsCreater& balls = *BallsCreater::Instance();
    Play();
    RunFor(3.0f);
    Upgrades().Upgrade(T::BallCount);
    // Only 3 of the 10 s have passed, so a wave within three frames can come only from the
    // upgrade.
    ASSERT_TRUE(RunUntil([&] { return balls.WaveCount() == 1; }, 3 * Frame));
    EXPECT_EQ(balls.Balls().size(), 2u);
    const float wave = Time::GetTime();
    // An upgrade during the wave changes only the next one.
    Upgrades().Upgrade(T::BallCount);
    RunFor(1.0f);
    EXPECT_EQ(balls.Balls().size(), 2u);

    LevelManager::Instance()->LoadLevel(0);
    // Checked before another frame runs: the load itself empties the list.
    EXPECT_TRUE(balls.Balls().empty());
    RunFor(2.05f);
    EXPECT_EQ(CountLive<Ball>(), 0);
    // The cycle keeps its phase: the wave's 10 s, then a 10 s cooldown, once play runs again.
    EXPECT_EQ(balls.WaveCount(), 1);
    // After a load, play waits for a new touch.
    input->Press(Time::FrameCount() + 1, {540.0f, 1500.0f});
    input->Release(Time::FrameCount() + 3);
    ASSERT_TRUE(RunUntil([&] { return balls.WaveCount() == 2; }, 25.0f));
    // Only a lower bound, because the cycle stood still between the load and the touch. The 20 s
    // are the wave's 10 and the cooldown's 10.
    EXPECT_GE(Time::GetTime(), wave + 20.0f - Frame);
    // The upgrade made during the first wave counts now: level 3 gives three balls.
    EXPECT_EQ(balls.Balls().size(), 3u);
}

TEST_F(PowerUps, RocketsDropOnePerOneOverTheRateAndOnlyOnceUnlocked) {
    Start();
    RocketsCreator& rockets = *RocketsCreator::Instance();
    Play();
    RunFor(6.0f);
    EXPECT_EQ(rockets.RocketCount(), 0);
    EXPECT_EQ(rockets.RemainedTime01(), 1.0f);
    EXPECT_FALSE(rockets.IsUnlocked());

    Upgrades().Upgrade(T::RocketFrequency);  // rate 0.5: the first falls at once
    ASSERT_TRUE(RunUntil([&] { return rockets.RocketCount() == 1; }, 3 * Frame));
    const float first = Time::GetTime();
    EXPECT_GE(CountLive<Rocket>(), 1);
    RunFor(1.0f);
    EXPECT_NEAR(rockets.RemainedTime01(), 0.5f, 0.02f);
    ASSERT_TRUE(RunUntil([&] { return rockets.RocketCount() == 4; }, 7.0f));
    EXPECT_NEAR(Time::GetTime() - first, 6.0f, 4 * Frame);
    // The third and fourth are the first two again (landed, blasts over), and
    // a rocket launched again shows its shock wave again.
    EXPECT_EQ(All<Rocket>().size(), 2u);
    auto ringShown = [&] {
        for (const auto& go : engine->ActiveScene().Objects()) {
            const auto* ring = go->GetName() == "Ring" ? go->GetComponent<MeshRenderer>() : nullptr;
            if (ring && ring->IsEnabled() && go->IsActiveInHierarchy()) return true;
        }
        return false;
    };
    EXPECT_TRUE(RunUntil(ringShown, 1.0f));
    // A radius upgrade cuts the cooldown short.
    RunFor(0.5f);
    Upgrades().Upgrade(T::RocketRadius);
    ASSERT_TRUE(RunUntil([&] { return rockets.RocketCount() == 5; }, 3 * Frame));
    RunFor(1.0f);
    EXPECT_EQ(CountLive<Rocket>(), 0) << "every rocket has landed and gone";
}

TEST_F(PowerUps, LightningsStrikeAtTheirRateAndBranchOnlyToVisibleUncollectedTargets) {
    Start("_lightningFrequenciesLevel!1;");
    LightningsCreater& lightnings = *LightningsCreater::Instance();
    const float t0 = Play();
    ASSERT_TRUE(RunUntil([&] { return lightnings.StrikeCount() == 2; }, 9.0f));
    EXPECT_NEAR(Time::GetTime() - t0, 8.0f, 4 * Frame) << "one strike every 4 s";
    RunFor(3.5f);  // the shocks of the strikes are over

    // The radius reaches the whole level: each figure is judged by its state alone.
    const auto& targets = HoleTargetsGrid::Instance()->Targets();
    ASSERT_EQ(targets.size(), 4u);
    HoleTarget& standing = *targets[0];
    HoleTarget& lying = *targets[1];
    HoleTarget& hidden = *targets[2];
    HoleTarget& swallowed = *targets[3];
    lying.BecomeRagdoll(false);
    hidden.MakeInvisible();
    swallowed.MarkAsCollected();
    for (HoleTarget* t : {&standing, &hidden, &swallowed}) ASSERT_NE(t->State(), HoleTargetState::Shocked);

    const int branches = lightnings.BranchCount();
    const std::size_t builtBefore = All<Lightning>().size();
    ASSERT_GE(builtBefore, 1u);
    Upgrades().Upgrade(T::LightningRadius);  // ends the cooldown: a strike at once
    ASSERT_TRUE(RunUntil([&] { return lightnings.StrikeCount() == 3; }, 3 * Frame));
    // The earlier strikes' bolts are shown again, each drawn afresh from this
    // strike's spot: the main bolt down to it, the branches out of it.
    EXPECT_EQ(All<Lightning>().size(), std::max<std::size_t>(builtBefore, 3));
    std::vector<std::pair<glm::vec3, glm::vec3>> live;  // each live line's ends
    for (Lightning* bolt : All<Lightning>()) {
        if (!bolt->GetGameObject().IsActiveInHierarchy()) continue;
        const auto& line = bolt->GetGameObject().GetComponent<LineRenderer>()->GetPositions();
        ASSERT_FALSE(line.empty());
        live.emplace_back(line.front(), line.back());
    }
    ASSERT_EQ(live.size(), 3u);
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-3f; };
    const auto main = std::find_if(live.begin(), live.end(),
                                   [&](const auto& l) { return near(l.first - l.second, LightningsCreater::SkyOffset); });
    ASSERT_NE(main, live.end());
    for (const auto& l : live)
        if (&l != &*main) {
            EXPECT_TRUE(near(l.first, main->second)) << "a branch starts where the main bolt ends";
        }
    EXPECT_EQ(lightnings.BranchCount() - branches, 2) << "one bolt each to the standing and the lying figure";
    EXPECT_EQ(standing.State(), HoleTargetState::Shocked);
    EXPECT_EQ(lying.State(), HoleTargetState::Ragdoll);
    EXPECT_NE(hidden.State(), HoleTargetState::Shocked);
    EXPECT_NE(swallowed.State(), HoleTargetState::Shocked);
    EXPECT_EQ(CountLive<Lightning>(), 3) << "the main bolt and two branches, for a second";
    RunFor(1.05f);
    EXPECT_EQ(CountLive<Lightning>(), 0);
}
