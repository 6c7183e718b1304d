// The shipped levels played headless by a simple player through the real
// input path: it steers toward the nearest standing figure and takes the first
// upgrade offered. Level 1 must be a gentle first minute. Set
// GOBBLE_PLAY_ALL_LEVELS=1 to play every level in turn (upgrades carried over,
// as in play) and require each to be won within a few tries: a check after tuning,
// beside the bots' balance sweep.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/GameData.h"
#include "app/GameScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteDetector.h"
#include "game/hole/Hole.h"
#include "game/targets/HoleTarget.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgradeButton.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptedInput.h"
#include "platform/prefs/TempDataFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace {

using namespace platform;

struct Outcome {
    bool won = false;
    float seconds = 0.0f;  // of play, until the win or the loss
    int figures = 0, goal = 0, points = 0;
};

// Plays level `index` (zero-based) to its end, with the store in `folder`.
Outcome Play(const GameData& data, int index, const TempDataFolder& folder) {
    Engine engine(EngineConfig{.dataDir = folder.Path(), .seed = 3});
    auto& input = static_cast<ScriptedInput&>(engine.AddSystem(std::make_unique<ScriptedInput>()));
    engine.AddSystem(std::make_unique<UISystem>());
    engine.RegisterScene(1, "Game", [&](Scene& s) { BuildGameScene(s, data, GameSetup{index}); });
    engine.LoadSceneImmediate(1);
    Outcome out;
    int end = -1, start = -1;
    GameManager::Instance()->LevelCompletedEvent.Subscribe([&](int) { out.won = true, end = Time::FrameCount(); });
    GameManager::Instance()->LevelFailEvent.Subscribe([&](int) { end = Time::FrameCount(); });
    out.goal = LevelCompleteDetector::Instance()->PointsCountToWin();
    out.figures = static_cast<int>(HoleTargetsGrid::Instance()->Targets().size());

    const glm::vec2 centre{540, 900};
    input.Press(5, centre);
    int busyUntil = 0;
    const int limit = (data.levels[index].time + 5) * 60;
    for (int f = 0; f < limit && end < 0; ++f) {
        engine.RunFrame();
        const int now = Time::FrameCount();
        if (start < 0 && GameManager::Instance()->IsGameStarted()) start = now;
        if (now < busyUntil) continue;
        // A full bar stops the hole until an upgrade is picked: lift the
        // finger, tap the first card, steer again.
        if (HoleUpgradePanel::Instance()->IsShown()) {
            for (Button* b : engine.ActiveScene().FindObjectsOfType<Button>()) {
                if (!b->GetGameObject().GetComponentInParent<HoleUpgradeButton>()) continue;
                const glm::vec2 at = b->GetGameObject().GetComponent<RectTransform>()->GetScreenPosition();
                input.Release(now + 1);
                input.Press(now + 3, at);
                input.Release(now + 5);
                input.Press(now + 20, centre);
                busyUntil = now + 21;
                break;
            }
            if (busyUntil > now) continue;
        }
        if (f % 6 != 0) continue;
        const glm::vec3 h = Hole::Instance()->Position();
        glm::vec2 toward(0.0f);
        float nearest = 1e9f;
        for (const auto& t : HoleTargetsGrid::Instance()->Targets()) {
            if (!t || t->IsCollected()) continue;
            const glm::vec3 p = t->GetTransform().GetPosition();
            const glm::vec2 d(p.x - h.x, p.z - h.z);
            if (glm::length(d) < nearest) nearest = glm::length(d), toward = d;
        }
        if (nearest > 1e-3f && nearest < 1e9f) toward /= nearest;
        // Screen y grows up the screen, as world z grows away from the camera.
        input.Move(now + 1, centre + toward * 160.0f);
    }
    out.points = Hole::Instance()->AccumulatedPoints();
    out.seconds = static_cast<float>((end >= 0 ? end : Time::FrameCount()) - start) / 60.0f;
    return out;
}

GameData Shipped() {
    GameDataResult loaded = LoadGameData();
    EXPECT_TRUE(loaded.data) << loaded.error;
    return loaded.data ? std::move(*loaded.data) : GameData{};
}

TEST(LevelsDataPlayTest, TheFirstLevelIsWonInLessThanHalfItsTime) {
    GameData data = Shipped();
    ASSERT_FALSE(data.levels.empty());
    TempDataFolder folder;
    Outcome first = Play(data, 0, folder);
    EXPECT_TRUE(first.won) << first.points << " of " << first.goal;
    EXPECT_LT(first.seconds, data.levels[0].time / 2.0f);
}

TEST(LevelsDataPlayTest, EveryLevelIsWonInItsTimeWhenAsked) {
    if (!std::getenv("GOBBLE_PLAY_ALL_LEVELS")) GTEST_SKIP() << "set GOBBLE_PLAY_ALL_LEVELS=1 to play every level";
    GameData data = Shipped();
    TempDataFolder folder;  // upgrades carry over from level to level
    // The curve asks more than this simple player always has on a first try, as
    // it does of a person; what it must never be is a wall: a lost level is
    // played again, as in the game, and each falls within three tries.
    constexpr int Tries = 3;
    for (int i = 0; i < static_cast<int>(data.levels.size()); ++i) {
        Outcome o;
        int tries = 0;
        while (!o.won && tries < Tries) {
            o = Play(data, i, folder);
            ++tries;
            std::printf("level %2d try %d: %4d figures, goal %4d, time %3d s: %s after %5.1f s (%d points)\n", i + 1,
                        tries, o.figures, o.goal, data.levels[i].time, o.won ? "won" : "lost", o.seconds, o.points);
        }
        EXPECT_TRUE(o.won) << "level " << i + 1 << " lost " << Tries << " times: " << o.points << " of " << o.goal;
    }
}

}  // namespace
