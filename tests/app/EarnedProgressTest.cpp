// What the player earned outlives the moment: an upgrade earned as the level
// is won waits for the next level, and the coins outlast a relaunch.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteDetector.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UIController.h"
#include "game/hole/Hole.h"
#include "game/hole/HoleControl.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/hud/CoinRewarder.h"
#include "game/hud/CollectibleHUDCollector.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgradeButton.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "game/upgrades/HoleUpgradeProgressBarProbe.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

using gamerun::Level;

class EarnedProgress : public ::testing::Test, protected gamerun::GameRun {
protected:
    HoleControl& Steering() { return *Hole::Instance()->GetGameObject().GetComponent<HoleControl>(); }
    // The figures fall into the hole: each pays a coin and its points.
    void Swallow(int figures) {
        const auto& targets = HoleTargetsGrid::Instance()->Targets();
        ASSERT_GE(targets.size(), static_cast<std::size_t>(figures));
        for (int i = 0; i < figures; ++i) Hole::Instance()->UnderGroundTrigger()->HoleTargetEnterEvent.Raise(*targets[i]);
    }
    std::string CoinsShown() { return Find("Count")->GetComponent<Text>()->GetText(); }
};

}  // namespace

// The win used to close the panel and empty the bar, and the pick was gone.
TEST_F(EarnedProgress, AnUpgradeEarnedAsTheLevelIsWonIsOfferedWhenTheNextLevelStarts) {
    Start({Level(60), Level(60)});
    Touch();
    HoleUpgradePanel& panel = *HoleUpgradePanel::Instance();
    HoleUpgradeProgressBar& bar = *HoleUpgradeProgressBar::Instance();
    HoleUpgradeProgressBarProbe::Swallow(bar, 100);
    ASSERT_TRUE(panel.IsShown());
    ASSERT_TRUE(Steering().IsPaused());
    const auto offered = panel.Buttons();
    const int full = bar.PointsCount();

    LevelCompleteDetector::Instance()->TestCompleteEvent();
    EXPECT_FALSE(panel.IsShown()) << "the win popup shows alone";
    EXPECT_TRUE(Find("LevelUp")->IsActiveSelf());
    Frames(30);
    UIController::Instance()->OnNextLevelBtnClick();
    EXPECT_TRUE(Find("Loading")->IsActiveSelf());
    EXPECT_FALSE(panel.IsShown()) << "not over the loading cover";
    Frames(1);
    ASSERT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 1);
    ASSERT_TRUE(GameManager::Instance()->IsGameStarted());
    EXPECT_TRUE(panel.IsShown()) << "the pick comes back as play starts";
    EXPECT_EQ(panel.Buttons(), offered);
    EXPECT_EQ(bar.PointsCount(), full) << "the bar stayed full across the load";
    EXPECT_TRUE(Steering().IsPaused());

    offered[0]->OnClick();
    Frames(20);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(Steering().IsPaused());
    EXPECT_EQ(bar.PointsCount(), 0);
    EXPECT_EQ(HoleUpgrades::Instance()->DoneCount(), 1);

    // A loss still ends the pick: the panel closes and the bar empties.
    HoleUpgradeProgressBarProbe::Swallow(bar, 100);
    ASSERT_TRUE(panel.IsShown());
    LevelCompleteDetector::Instance()->TestFailEvent();
    EXPECT_FALSE(panel.IsShown());
    EXPECT_EQ(bar.PointsCount(), 0);
    EXPECT_FALSE(Steering().IsPaused());
}

// The total used to start from 0 at every launch.
TEST_F(EarnedProgress, TheCoinTotalIsShownAtStartAndOnDiskFromTheWinOn) {
    Start({Level(60), Level(60)}, {}, [] { PlayerPrefs::SetInt(CoinRewarder::CoinsKey, 103); });
    Frames(1);
    EXPECT_EQ(CoinsShown(), "103");
    Touch();
    Swallow(2);  // two figures of 5 points: the goal of 10
    Frames(1);
    ASSERT_TRUE(Find("LevelUp")->IsActiveSelf());
    // Flushed at the win, with the coins still on their way to the counter.
    EXPECT_LT(std::stoi(CoinsShown()), 105);
    EXPECT_EQ(Prefs(folder.Path()).GetInt(CoinRewarder::CoinsKey, -1), 105);
    Frames(60);
    EXPECT_EQ(CoinsShown(), "105");

    Start({Level(60), Level(60)});  // the next launch, over the same data folder
    Frames(1);
    EXPECT_EQ(CoinsShown(), "105");
}

// Its own flush: the level's store write at a win is not what carries the coins.
TEST_F(EarnedProgress, TheRewarderFlushesTheCoinsAtAWin) {
    Start({Level(60), Level(60)});
    Touch();
    Swallow(1);
    Frames(1);
    EXPECT_EQ(Prefs(folder.Path()).GetInt(CoinRewarder::CoinsKey, -1), -1) << "a swallow alone is not flushed";
    LevelManager::Instance()->LevelUpEvent.Raise(1);
    EXPECT_EQ(Prefs(folder.Path()).GetInt(CoinRewarder::CoinsKey, -1), 1);
}

TEST_F(EarnedProgress, ADamagedCoinTotalCountsAsNone) {
    Start({Level(60)}, {}, [] { PlayerPrefs::SetInt(CoinRewarder::CoinsKey, -7); });
    Frames(1);
    EXPECT_EQ(CoinsShown(), "0");
}

// A coin that has landed is switched off and is the next one sent: it leaves
// from the hole and flies as the new one did, and each counts once.
TEST_F(EarnedProgress, ALandedCoinIsSentAgainAndFliesAsANewOne) {
    Start({Level(60, 5, 100)});
    Touch();
    Frames(30);
    struct Flight {
        CollectibleHUDCollector* coin = nullptr;
        glm::vec3 position{0.0f}, scale{0.0f};
    };
    auto fly = [&]() {
        Flight f;
        Swallow(1);
        Frames(1);
        auto coins = engine->ActiveScene().FindObjectsOfType<CollectibleHUDCollector>();
        EXPECT_EQ(coins.size(), 1u);
        if (coins.empty()) return f;
        f.coin = coins[0];
        Frames(10);  // on its way
        f.position = f.coin->GetTransform().GetPosition();
        f.scale = f.coin->GetTransform().GetLossyScale();
        Frames(60);
        EXPECT_FALSE(f.coin->GetGameObject().IsActiveSelf()) << "landed and put away";
        return f;
    };
    const Flight first = fly();
    EXPECT_EQ(CoinsShown(), "1");
    const Flight second = fly();
    EXPECT_EQ(CoinsShown(), "2");
    EXPECT_EQ(second.coin, first.coin);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(second.position[axis], first.position[axis], 1e-4f) << axis;
        EXPECT_NEAR(second.scale[axis], first.scale[axis], 1e-5f) << axis;
    }
}
