// The win and fail cards tell the level's story: points, coins and place on a
// win, how far the player got on a failure.
#include <gtest/gtest.h>

#include "../GameRun.h"
#include "app/hud/OutcomeStats.h"
#include "game/flow/GameManager.h"
#include "game/hud/CoinRewarder.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

struct OutcomeCards : ::testing::Test, gamerun::GameRun {
    void Touch() {
        input->Press(Time::FrameCount() + 1, {540, 300});
        input->Release(32);
        Frames(std::max(1, 32 - Time::FrameCount()));
    }
    std::string Figure(const std::string& card, const char* stat) const {
        return Find(card + " " + stat)->GetTransform().GetChild(0)->GetGameObject().GetComponent<Text>()->GetText();
    }
};

TEST(OutcomeStatsRules, PlacesAndOrdinals) {
    EXPECT_EQ(OutcomeStats::Place(1.0f, {0.2f, 0.9f, 0.5f}), 1);
    EXPECT_EQ(OutcomeStats::Place(1.0f, {1.0f, 0.9f}), 1) << "level with the player is not ahead";
    EXPECT_EQ(OutcomeStats::Place(0.6f, {1.0f, 0.9f, 0.5f}), 3);
    for (auto [n, text] : {std::pair{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"},
                           {13, "13th"}, {21, "21st"}, {102, "102nd"}})
        EXPECT_EQ(OutcomeStats::Ordinal(n), text);
}

TEST_F(OutcomeCards, TheFailCardSaysHowFarThePlayerGot) {
    Start({gamerun::Level(2), gamerun::Level(30)});  // four 5-point figures, half to win: 10
    Touch();
    Frames(200);
    ASSERT_TRUE(Find("GameOver")->IsActiveSelf());
    EXPECT_EQ(Figure("GameOver", "points"), "0/10");
}

TEST_F(OutcomeCards, TheWinCardShowsThePointsTheCoinsOfThisLevelAndThePlace) {
    Start({gamerun::Level(30, 1), gamerun::Level(30)});  // a goal of 0: won at the first frame of play
    // Coins from earlier levels are not this level's.
    engine->ActiveScene().FindFirstObjectOfType<CoinRewarder>()->SetCoins(40);
    Touch();
    Frames(2);
    ASSERT_TRUE(Find("LevelUp")->IsActiveSelf());
    EXPECT_EQ(Figure("LevelUp", "points"), "0");
    EXPECT_EQ(Figure("LevelUp", "coins"), "+0");
    EXPECT_EQ(Figure("LevelUp", "place"), "1st");
}

}  // namespace
