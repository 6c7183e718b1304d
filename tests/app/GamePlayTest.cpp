// The whole game scene, played headless through the real input path: the
// pointer works the floating joystick, the hole swallows, the goal is reached
// or the clock runs out, the popups' buttons load the next attempt.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteDetector.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTimer.h"
#include "game/hole/Hole.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {

using gamerun::Level;

// The fixture keeps the level index of every start, win and loss in three lists. Tests use them
// both as results and as the stop conditions of RunUntil, so a run ends in the very frame the
// event is raised.
class GamePlay : public ::testing::Test, protected gamerun::GameRun {
protected:
    // Without a start level the scene takes its level from the store; with one, the index counts
    // from 0. The handlers are attached once the scene is loaded.
    void Start(std::vector<LevelData> levels, std::optional<int> startLevel = std::nullopt) {
        GameRun::Start(std::move(levels), GameSetup{startLevel});
        GameManager* game = GameManager::Instance();
        ASSERT_NE(game, nullptr);
        game->LevelStartEvent.Subscribe([this](int i) { starts.push_back(i); });
        game->LevelCompletedEvent.Subscribe([this](int i) { wins.push_back(i); });
        game->LevelFailEvent.Subscribe([this](int i) { fails.push_back(i); });
    }
    int Frame() const { return Time::FrameCount(); }

    // A press at the popup's button, released a few frames later.
    void Click(const char* popupName) {
        // The press goes through the scripted pointer rather than calling the button's handler.
        // Called at frame 200, it presses at 201, releases at 203 and returns after 204, so both
        // have been processed. A failed ASSERT here leaves this helper but not the calling test.
        GameObject* popup = Find(popupName);
        ASSERT_NE(popup, nullptr);
        Transform* button = popup->GetTransform().Find("Card/Button");
        ASSERT_NE(button, nullptr);
        const glm::vec2 at = button->GetGameObject().GetComponent<RectTransform>()->GetScreenPosition();
        input->Press(Frame() + 1, at);
        input->Release(Frame() + 3);
        Frames(4);
    }

    std::vector<int> starts, wins, fails;
};

// The joystick is pressed here, and later moves are given as offsets from this point, so the
// offset is the steering direction.
const glm::vec2 Centre{540.0f, 700.0f};

}  // namespace

TEST_F(GamePlay, DraggingTheHoleOverTheCrowdWinsAndNextStartsTheNextLevel) {
    Start({Level(60), Level(60)});
    // Four figures of 5 points make 20, and half of that is the goal of 10: two swallowed figures
    // win.
    ASSERT_EQ(LevelCompleteDetector::Instance()->PointsCountToWin(), 10);
    ASSERT_EQ(HoleTargetsGrid::Instance()->Targets().size(), 4u);

    // Nothing starts before frame 31, however long the pointer is held.
    input->Press(5, Centre);
    // A condition that is never true turns RunUntil into a plain wait for the given time.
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
            // The list can hold empty entries as well as figures already collected; neither is a
            // target to chase.
            if (!target || target->IsCollected()) continue;
            const glm::vec3 p = target->GetTransform().GetPosition();
            const glm::vec2 d(p.x - hole.x, p.z - hole.z);
            if (glm::length(d) < bestDistance) bestDistance = glm::length(d), best = d;
        }
        // The division is skipped when the hole is practically on the figure, where the direction
        // has no meaning, and when no figure was found and the distance is still 1e9. Both cases
        // steer straight ahead. World x and z become screen x and y.
        const glm::vec2 dir = bestDistance > 1e-3f && bestDistance < 1e9f ? best / bestDistance : glm::vec2(0, 1);
        input->Move(Frame() + 1, Centre + dir * 160.0f);
        RunUntil([this] { return !wins.empty(); }, 0.15f);
    }
    ASSERT_EQ(wins, std::vector<int>{0}) << "points " << Hole::Instance()->AccumulatedPoints();
    EXPECT_EQ(Hole::Instance()->AccumulatedPoints(), 10) << "the points stop at the goal";
    EXPECT_FALSE(GameManager::Instance()->IsGameStarted());
    EXPECT_TRUE(Find("LevelUp")->IsActiveSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(LevelManager::CurrentLevelKey), 1) << "the next level is stored at the win";
    // The win moves the stored index on to 1, but the level in play stays 0 until the popup's
    // button is pressed.
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 0);
    // The pointer has been down since frame 5. It must be lifted before Click, whose press on the
    // button would otherwise not be a new one.
    input->Release(Frame() + 1);
    RunUntil([] { return false; }, 0.1f);

    Click("LevelUp");
    // The next level starts without a touch, unlike the first one: the wait ends on a second entry
    // in the starts list.
    RunUntil([this] { return starts.size() > 1; }, 0.5f);
    EXPECT_EQ(starts, (std::vector<int>{0, 1}));
    EXPECT_FALSE(Find("LevelUp")->IsActiveSelf());
    EXPECT_FALSE(Find("Loading")->IsActiveSelf());
    EXPECT_TRUE(GameManager::Instance()->IsGameStarted());
    EXPECT_EQ(Hole::Instance()->AccumulatedPoints(), 0);
}

TEST_F(GamePlay, AStillHoleRunsOutOfTimeAndReplayLoadsTheSameLevel) {
    Start({Level(3)});
    // The short tap starts play and leaves the hole unsteered. Three seconds from frame 40 end
    // near frame 220, within the 300 frames allowed below.
    input->Press(40, Centre);
    input->Release(42);
    RunUntil([this] { return !fails.empty(); }, 5.0f);
    ASSERT_EQ(fails, std::vector<int>{0});
    EXPECT_TRUE(wins.empty());
    EXPECT_EQ(LevelTimer::Instance()->RemainingTime(), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(LevelManager::CurrentLevelKey, 0), 0) << "a loss stores nothing";
    RunUntil([] { return false; }, 0.2f);
    EXPECT_TRUE(Find("GameOver")->IsActiveSelf()) << "the fail popup shows a moment later";

    Click("GameOver");
    RunUntil([this] { return starts.size() > 1; }, 0.5f);
    EXPECT_EQ(starts, (std::vector<int>{0, 0}));
    EXPECT_EQ(HoleTargetsGrid::Instance()->Targets().size(), 4u);
}

TEST_F(GamePlay, AStartLevelFromTheCommandLineLeavesTheStoredLevelAlone) {
    Start({Level(60), Level(30), Level(20)}, 2);
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 2);
    // The three levels differ in their time, so 20 shows that the data of the third was taken and
    // not just its index.
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelData().time, 20);
    EXPECT_FALSE(PlayerPrefs::HasKey(LevelManager::CurrentLevelKey));
}
