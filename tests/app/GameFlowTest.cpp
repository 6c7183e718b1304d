// The game controller, the screens and the countdown in the assembled scene:
// the rules a player meets between levels rather than inside one.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "framework/services/VibrationManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteDetector.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTimer.h"
#include "game/flow/UIController.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace platform;

namespace {

using gamerun::Level;

// Each test loads its own levels with Start, begins play with Touch, then steps frames and checks
// the screens, the store and the order of logged events. Some tests call the UI controller
// directly instead of playing to a result. The data folder belongs to the fixture and outlives the
// engine, so a test can drop the engine and read what was stored, or start again over the same
// values.
class GameFlow : public ::testing::Test, protected gamerun::GameRun {
protected:
    // A run whose level events are logged; `before` runs with the store open.
    void Start(std::vector<LevelData> levels, const std::function<void()>& before = {}, GameSetup setup = {}) {
        // The counts are cleared after `before` but ahead of the scene being built, so a haptic
        // fired while the scene starts up still shows in them.
        GameRun::Start(std::move(levels), setup, [&] {
            if (before) before();
            Haptics::ResetCounts();
        });
        // The game manager exists only once the scene is loaded, so these subscriptions come after
        // GameRun::Start.
        GameManager* game = GameManager::Instance();
        game->LevelStartEvent.Subscribe([this](int i) { log.push_back("start " + std::to_string(i)); });
        game->LevelRestartEvent.Subscribe([this](int i) { log.push_back("restart " + std::to_string(i)); });
        game->LevelCompletedEvent.Subscribe([this](int i) { log.push_back("won " + std::to_string(i)); });
        game->LevelFailEvent.Subscribe([this](int i) { log.push_back("failed " + std::to_string(i)); });
    }

    // Events in the order they were raised, with zero-based level indices. Start does not empty
    // it, so a test that starts several runs clears it itself.
    std::vector<std::string> log;
};

}  // namespace

TEST_F(GameFlow, TheCountdownWarnsInItsLastSecondsAndPulses) {
    Start({Level(12)});
    Text* timer = static_cast<Text*>(Find("Timer")->GetComponent<Text>());
    const Color normal = timer->color;
    EXPECT_EQ(timer->GetText(), "0:12");
    Touch();
    // Touch ends near frame 31 and this runs to about frame 131, or 2.2 s at 60 frames a second. A
    // clock that began with play would have ticked only once in these 100 frames.
    Frames(100);  // the free-running clock has ticked twice since play began: 0:10
    EXPECT_EQ(timer->GetText(), "0:10");
    EXPECT_NE(timer->color.r, normal.r) << "at the threshold the text takes the warning colour";
    float biggest = 1.0f;
    // Sixty frames are one second, so a whole pulse falls inside the loop wherever it begins. The
    // peak is kept because the scale may be back at rest by the last frame.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        biggest = std::max(biggest, Find("TimerPill")->GetTransform().GetLocalScale().x);
    }
    EXPECT_GT(biggest, 1.1f) << "the countdown pulses once a second while it warns";
}

// No frame is run and no touch given, so the colour must come from the load itself. There is no
// normal colour to compare with here, hence the fixed bounds on red and green.
TEST_F(GameFlow, ALevelAsShortAsTheThresholdWarnsFromItsLoad) {
    Start({Level(8)});
    Text* timer = Find("Timer")->GetComponent<Text>();
    EXPECT_EQ(timer->GetText(), "0:08");
    EXPECT_GT(timer->color.r, 0.9f);
    EXPECT_LT(timer->color.g, 0.5f);
}

TEST_F(GameFlow, ReplayRaisesItsRestartBeforeTheReloadAndNextWaitsAFrameBehindTheCover) {
    Start({Level(2), Level(30)});
    Touch();
    // 200 frames are over 3 s, enough for the 2 s level to run out.
    Frames(200);
    ASSERT_EQ(log.back(), "failed 0");
    Frames(10);

    // The checks up to the next Frames call see only what the click handler did at once.
    UIController::Instance()->OnReplayBtnClick();
    EXPECT_TRUE(Find("Loading")->IsActiveSelf()) << "the cover is drawn in the frame of the press";
    EXPECT_EQ(log.back(), "failed 0") << "the replay waits for the next frame";
    Frames(1);
    // The second "start 0" arrives through the first subscriptions, so they outlast the reload,
    // and the index shows that the same level is played again.
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "failed 0", "restart 0", "start 0"}));
    EXPECT_FALSE(Find("Loading")->IsActiveSelf());
    EXPECT_FALSE(Find("GameOver")->IsActiveSelf());
}

TEST_F(GameFlow, TheWinPopupHidesTheFailPopupButNotTheOtherWayRound) {
    Start({Level(30)});
    UIController& ui = *UIController::Instance();
    ui.ShowGameOver();
    Frames(10);
    ASSERT_TRUE(Find("GameOver")->IsActiveSelf());
    // The fail popup is hidden inside this call, with no frame between it and the check.
    ui.ShowLevelUp();
    EXPECT_FALSE(Find("GameOver")->IsActiveSelf());
    EXPECT_TRUE(Find("LevelUp")->IsActiveSelf());
    ui.ShowGameOver();
    Frames(10);
    EXPECT_TRUE(Find("LevelUp")->IsActiveSelf());
    EXPECT_TRUE(Find("GameOver")->IsActiveSelf());
}

TEST_F(GameFlow, AGoalUnderTenPointsIsWonInTheFirstFrameOfPlayAndTheWinIsOnDisk) {
    // Half of the 4 points is 2, which is under ten and so gives a goal of 0.
    Start({Level(30, 1), Level(30)});  // four figures of 1 point: 2 points, goal 0
    ASSERT_EQ(LevelCompleteDetector::Instance()->PointsCountToWin(), 0);
    Touch();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "won 0"}));
    // Stored and flushed at the win: a new store over the folder reads it.
    Prefs reread(folder.Path());
    // The stored value is the index of the next level to play, so winning level 0 leaves 1. The
    // default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(reread.GetInt(LevelManager::CurrentLevelKey, -1), 1);
}

// The stored 39 must survive two wins, although a win normally stores the next index.
TEST_F(GameFlow, AStartLevelFromTheCommandLineIsPlayedAndNeverStored) {
    Start({Level(30, 1), Level(30, 1), Level(30, 1)},
          [] {
              PlayerPrefs::SetInt(LevelManager::CurrentLevelKey, 39);
              PlayerPrefs::Save();
          },
          GameSetup{.startLevelIndex = 1});
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 1);
    Touch();
    Frames(1);
    Frames(10);
    UIController::Instance()->OnNextLevelBtnClick();  // and the level after it
    // The second level also has a goal of 0 and is won without another touch, so play goes on by
    // itself after Next.
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"start 1", "won 1", "start 2", "won 2"}));
    EXPECT_EQ(PlayerPrefs::GetInt(LevelManager::CurrentLevelKey), 39);
    // The engine goes first so that anything written at shutdown is on disk before a new store
    // reads the folder.
    engine.reset();  // what the store writes at the end
    EXPECT_EQ(Prefs(folder.Path()).GetInt(LevelManager::CurrentLevelKey), 39);
}

TEST_F(GameFlow, TheHighestStoredLevelsPlayWithANumberThatFits) {
    constexpr int Max = std::numeric_limits<int>::max();
    // Max itself has to be lowered to MaxLevelIndex, because a level number one above it would
    // overflow an int.
    for (int stored : {Max, Max - 1}) {
        SCOPED_TRACE(stored);
        log.clear();
        Start({Level(30, 1)}, [stored] { PlayerPrefs::SetInt(LevelManager::CurrentLevelKey, stored); });
        LevelManager& levels = *LevelManager::Instance();
        EXPECT_EQ(levels.CurrentLevelIndex(), LevelManager::MaxLevelIndex);
        EXPECT_EQ(levels.GetCurrentLevel(), Max);
        int next = 0;
        // `next` starts at 0, so the check below also fails if the event is never raised.
        levels.LevelUpEvent.Subscribe([&next](int index) { next = index; });
        Touch();
        Frames(1);
        EXPECT_EQ(next, LevelManager::MaxLevelIndex) << "the index stops growing";
        EXPECT_EQ(PlayerPrefs::GetInt(LevelManager::CurrentLevelKey), LevelManager::MaxLevelIndex);
        levels.LoadNextLevel();
        EXPECT_EQ(levels.GetCurrentLevel(), Max);
        // The subscriber refers to `next`, which ends with this iteration, so the engine is
        // dropped while it still exists.
        engine.reset();
    }
}

TEST_F(GameFlow, TheHapticsSwitchShowsTheStoredChoice) {
    struct Case {
        std::optional<int> stored;
        // The case without a stored value must come first: the folder is shared by all the cases
        // and each start writes the choice back, so the key would exist later on. Only 1 counts as
        // on; a stored 2 reads as off and is rewritten as 0.
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        log.clear();
        Start({Level(30)}, [&] {
            if (c.stored) PlayerPrefs::SetInt(KeldoGames::VibrationManager::IsVibrationOn, *c.stored);
        });
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        EXPECT_EQ(Find("HapticToggle")->GetComponent<Toggle>()->IsOn(), c.on);
        EXPECT_EQ(Haptics::IsEnabled(), c.on);
        EXPECT_EQ(PlayerPrefs::GetInt(KeldoGames::VibrationManager::IsVibrationOn, -1), c.on ? 1 : 0)
            << "the choice is written back at start";
        EXPECT_EQ(Haptics::GetCounts().presets[static_cast<int>(HapticPreset::MediumImpact)], 0)
            << "no haptic at start-up";
        // This closes the run before the next case opens a store over the same folder.
        engine.reset();
    }
}

TEST_F(GameFlow, ANegativeStoredLevelStartsAtTheFirst) {
    // -4 is raised to 0 during the load, so the check needs neither a frame nor a touch.
    Start({Level(30), Level(30)}, [] { PlayerPrefs::SetInt(LevelManager::CurrentLevelKey, -4); });
    EXPECT_EQ(LevelManager::Instance()->CurrentLevelIndex(), 0);
}
