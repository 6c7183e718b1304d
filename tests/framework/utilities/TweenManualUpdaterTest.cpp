/*
 * Tweens in manual update mode are driven by a component that gathers game time and passes it on
 * once the interval has gone by. The tests run a known number of frames and compare the tween's
 * elapsed time with the frames handed over so far.
 */
#include <gtest/gtest.h>

#include "framework/utilities/TweenManualUpdater.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

using KeldoGames::TweenManualUpdater;
using namespace platform;

namespace {

TEST(TweenManualUpdater, AdvancesManualTweensEverySeventhFrameAtATenthOfASecond) {
    Engine engine;
    auto& updater = engine.CreateGameObject("updater").AddComponent<TweenManualUpdater>();
    updater.SetInterval(0.1f);
    std::vector<int> frames;
    std::vector<float> elapsed;
    // Lasts 100 s, so it cannot finish within the frames run here.
    Tween manual = Tweens::Virtual(0.0f, 1.0f, 100.0f, [](float) {}).SetUpdate(UpdateType::Manual);
    manual.OnUpdate([&] {
        frames.push_back(Time::FrameCount());
        elapsed.push_back(manual.Elapsed());
    });
    engine.RunFrames(30);
    // Six frames of 1/60 s just make up 0.1 s and the seventh passes it. Four updates of seven
    // frames hand over 28/60 s in total.
    EXPECT_EQ(frames, (std::vector<int>{8, 15, 22, 29}));
    ASSERT_FALSE(elapsed.empty());
    EXPECT_NEAR(elapsed.back(), 28.0f / 60.0f, 1e-4f) << "no game time is lost between updates";
}

TEST(TweenManualUpdater, UnscaledManualTweensKeepToRealTime) {
    Engine engine;
    auto& updater = engine.CreateGameObject("updater").AddComponent<TweenManualUpdater>();
    updater.SetInterval(0.1f);
    engine.Clock().timeScale = 0.5f;
    Tween unscaled = Tweens::Virtual(0.0f, 1.0f, 100.0f, [](float) {}).SetUpdate(UpdateType::Manual, true);
    engine.RunFrames(29);
    // Game time gathers at half speed, so the updates come every 13 frames;
    // each hands over all the real time of its frames.
    EXPECT_NEAR(unscaled.Elapsed(), 26.0f / 60.0f, 1e-4f);
}

// Values outside 0.016 to 5 are clamped to the nearer end, not refused: 60 becomes 5.
TEST(TweenManualUpdater, IntervalKeepsToTheDesignerRange) {
    Engine engine;
    auto& updater = engine.CreateGameObject("updater").AddComponent<TweenManualUpdater>();
    EXPECT_FLOAT_EQ(updater.GetInterval(), 0.016f);
    updater.SetInterval(0.0f);
    EXPECT_FLOAT_EQ(updater.GetInterval(), 0.016f);
    updater.SetInterval(60.0f);
    EXPECT_FLOAT_EQ(updater.GetInterval(), 5.0f);
}

}  // namespace
