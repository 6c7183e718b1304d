#include <gtest/gtest.h>

#include <set>

#include "game/hud/BotProgressGroupValueSetter.h"
#include "game/hud/LevelProgressController.h"
#include "game/hud/RivalsProgressFeeder.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIFactory.h"

using namespace platform;

namespace {

// A race group of the player's bar and three rivals, with the feeder on it.
struct Race {
    explicit Race(std::uint64_t seed) : engine(EngineConfig{.seed = seed}) {
        engine.BeginBuild();
        Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
        RectTransform& group = UIFactory::CreateRect(canvas.GetTransform(), "Race", {0.5f, 1}, {0, -200}, {800, 400});
        for (int i = 0; i < 4; ++i) {
            Slider& slider = UIFactory::CreateBar(group.GetTransform(), "Bar" + std::to_string(i), {0.5f, 1},
                                                  {0, -60.0f * i}, {800, 40}, Color::Gray(), Color::White());
            auto& bar = slider.GetGameObject().AddComponent<LevelProgressController>();
            bar.SetSlider(&slider);
            bars.push_back(&bar);
        }
        group.GetGameObject().AddComponent<BotProgressGroupValueSetter>();
        feeder = &group.GetGameObject().AddComponent<RivalsProgressFeeder>();
        engine.EndBuild();
    }
    // Plays `seconds` of a level of `levelSeconds`, the feeder stepped per frame.
    std::vector<float> Play(float levelSeconds, float seconds) {
        feeder->Begin(levelSeconds);
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) feeder->Advance(1.0f / 60.0f);
        return {feeder->Progress(0), feeder->Progress(1), feeder->Progress(2)};
    }
    Engine engine;
    std::vector<LevelProgressController*> bars;
    RivalsProgressFeeder* feeder = nullptr;
};

}  // namespace

TEST(RivalsProgressFeeder, SameSeedSameRaceAndTheBarsFollow) {
    // One engine at a time: the feeder draws from the current engine's generator.
    auto race = [](std::uint64_t seed) { return Race(seed).Play(60, 20); };
    const auto ra = race(11);
    EXPECT_EQ(race(11), ra);
    EXPECT_NE(race(12), ra);
    for (float p : ra) {
        EXPECT_GT(p, 0.1f);  // 20 s of 60 at the slowest pace is about a quarter
        EXPECT_LT(p, 0.7f);
    }
    // The bars slide to the feeder's values; the player's bar is left alone.
    Race a(11);
    a.Play(60, 20);
    for (int i = 0; i < 60; ++i) a.engine.RunFrame();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.bars[i + 1]->GetProgress(), ra[i], 1e-4f);
    EXPECT_EQ(a.bars[0]->GetProgress(), 0.0f);
}

TEST(RivalsProgressFeeder, StopsShortOfTheFinishAndStartsOverOnANewLevel) {
    Race race(3);
    for (float p : race.Play(30, 200)) EXPECT_FLOAT_EQ(p, RivalsProgressFeeder::Settings{}.maxProgress);
    for (float p : race.Play(30, 0)) EXPECT_EQ(p, 0.0f);
    // A long frame takes the steps it owes at once.
    race.feeder->Begin(30);
    race.feeder->Advance(10.0f);
    EXPECT_GT(race.feeder->Progress(0), 0.1f);
}

// A player who finishes at 75 % of the countdown: across seeds the race is
// sometimes the player's, sometimes a rival's, and not always the same rival's.
TEST(RivalsProgressFeeder, TheRaceIsNotAlwaysWonByTheSameBar) {
    std::set<int> leadersAtHalfTime;
    int playerWins = 0, closeRaces = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Race race(seed);
        const auto rivals = race.Play(60, 30);
        const float player = 30.0f / 45.0f;
        int leader = -1;
        float best = player, nearest = 1.0f;
        for (int i = 0; i < 3; ++i) {
            nearest = std::min(nearest, std::abs(rivals[i] - player));
            if (rivals[i] > best) best = rivals[i], leader = i;
        }
        leadersAtHalfTime.insert(leader);
        playerWins += leader == -1;
        closeRaces += nearest < 0.05f;
    }
    EXPECT_GE(leadersAtHalfTime.size(), 3u);
    EXPECT_GT(playerWins, 5);
    EXPECT_LT(playerWins, 35);
    EXPECT_GT(closeRaces, 3);
}
