// The bot plays the real game scene headless, through the start-up scene,
// the scripted pointer and the UI, as the gobble binary wires it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "app/App.h"
#include "app/GameData.h"
#include "app/PlayReport.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "game/targets/HoleTarget.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/ScriptedInput.h"
#include "platform/prefs/TempDataFolder.h"
#include "platform/render/Material.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace platform;

namespace {

// A quick level: four blocks of four 1-point figures around the start.
LevelData QuickLevel(int winPercent, int time) {
    // Two rows by two columns of blocks, each with 2x2 figures of 1 point, make 4 * 4 = 16 points
    // in the level.
    LevelData level;
    level.name = "quick";
    level.targetTemplates = {HoleTargetPrefab::Make()};
    HoleTargetParameters block;
    block.points = 1;
    block.size = 0.9f;
    block.countOnGrid = 2;
    block.materials = {Material::Create("Blue", {0.3f, 0.5f, 1.0f})};
    level.targtsParameters = {block};
    level.gridElementSize = 3.0f;
    level.rowsCount = 2;
    level.columnsCount = 2;
    level.winPercent = winPercent;
    level.time = time;
    return level;
}

// What a finished run leaves behind, copied out so that the tests can look at it after the engine
// is gone.
struct Run {
    PlayReport report;
    int frames = 0;
    std::string hudPoints;  // the "Points" text under the race when the bot was done
    std::string json;
};

// Plays like `gobble --headless --autoplay --levels N --seed S` over `levels`;
// `configure` may change the options further, `beforeFrame` runs before each
// frame with its number.
std::unique_ptr<Run> Play(std::vector<LevelData> levels, int count, unsigned seed,
                          const std::function<void(CommandLine&)>& configure = {},
                          const std::function<void(int)>& beforeFrame = {}) {
    auto run = std::make_unique<Run>();
    Assets::SetRoot(GOBBLE_ASSETS_DIR);
    GameDataResult loaded = LoadGameData();
    if (!loaded.data) {
        ADD_FAILURE() << loaded.error;
        return run;
    }
    GameData data = std::move(*loaded.data);
    data.levels = std::move(levels);
    TempDataFolder folder;
    CommandLine options;
    options.headless = true;
    options.autoplay = true;
    options.levels = count;
    options.seed = seed;
    if (configure) configure(options);
    Engine engine(EngineConfig{.dataDir = folder.Path(), .seed = seed});
    engine.AddSystem(std::make_unique<ScriptedInput>());
    engine.AddSystem(std::make_unique<UISystem>());
    RegisterScenes(engine, options, data, &run->report);
    engine.LoadSceneImmediate(0);
    for (; run->frames < 60 * 60 * 3 * options.untilLevel.value_or(count) && !engine.IsQuitRequested(); ++run->frames) {
        if (beforeFrame) beforeFrame(run->frames);
        engine.RunFrame();
    }
    for (const auto& go : engine.ActiveScene().Objects())
        if (go->GetName() == "Points") run->hudPoints = go->GetComponent<Text>()->GetText();
    engine.Shutdown();
    run->json = run->report.Json(run->frames, false);
    return run;
}

std::function<void(CommandLine&)> Bot(const std::string& skill) {
    return [skill](CommandLine& options) { options.bot = skill; };
}

}  // namespace

TEST(BotPlay, TheSameSeedGivesTheSameReportAndTheBotMovesOnToTheNextLevel) {
    for (const char* bot : {"strong", "casual"}) {
        const auto first = Play({QuickLevel(75, 40), QuickLevel(75, 40)}, 2, 7, Bot(bot));
        const auto second = Play({QuickLevel(75, 40), QuickLevel(75, 40)}, 2, 7, Bot(bot));
        ASSERT_EQ(first->report.Levels().size(), 2u) << bot << ": " << first->json;
        EXPECT_EQ(first->report.Levels()[0].index, 0) << bot;
        EXPECT_EQ(first->report.Levels()[1].index, 1) << bot << ": the bot pressed next after the win";
        EXPECT_EQ(first->json, second->json) << bot;
        EXPECT_EQ(first->frames, second->frames) << bot;
    }
}

// Plays one level that can be won and one that can't, and compares the report with the points text
// read from the screen, so the two can't drift apart unnoticed.
TEST(BotPlay, ALevelEndsInAWinOrALossWithTheReportShowingWhatTheHudShows) {
    struct Case {
        const char* what;
        LevelData level;
        bool won;
    };
    const std::vector<Case> cases = {
        {"a level the bot can sweep in time", QuickLevel(75, 40), true},
        {"every figure in two seconds is out of reach", QuickLevel(100, 2), false},
    };
    for (const Case& c : cases) {
        const auto run = Play({c.level}, 1, 1);
        ASSERT_EQ(run->report.Levels().size(), 1u) << c.what;
        const PlayReport::Level& level = run->report.Levels()[0];
        EXPECT_EQ(level.won, c.won) << c.what;
        EXPECT_EQ(run->hudPoints, std::to_string(level.points) + "/" + std::to_string(level.goal)) << c.what;
        // Both cases share one goal: 75 % of 16 is 12 and 100 % is 16, and either is cut to 10.
        EXPECT_EQ(level.goal, 10) << c.what << ": 75 or 100 % of 16 points, cut to tens";
        if (c.won) {
            EXPECT_EQ(level.points, level.goal) << c.what;
            // With figures of 1 point each, 10 points take at least 10 swallowed figures.
            EXPECT_GE(level.swallowed, 10) << c.what;
            EXPECT_GT(level.seconds, 0.5) << c.what;
        } else {
            EXPECT_LT(level.points, level.goal) << c.what;
            // The countdown runs from the load, play from the first touch after frame 30.
            EXPECT_NEAR(level.seconds, 2.0 - 31.0 / 60.0, 0.05) << c.what << ": the countdown ran out";
        }
    }
}

TEST(BotPlay, ATurnedScreenUnderAHeldPressLeavesTheBotSteeringWhereItMeans) {
    // The screen turns from portrait to landscape a second into play, with the
    // bot's press held: the joystick's centre stays where the press went down.
    for (const char* bot : {"strong", "casual"}) {
        const auto run = Play({QuickLevel(75, 40)}, 1, 4, Bot(bot), [](int frame) {
            if (frame == 90) Input::State().screenWidth = 1920, Input::State().screenHeight = 1080;
        });
        ASSERT_EQ(run->report.Levels().size(), 1u) << bot;
        EXPECT_TRUE(run->report.Levels()[0].won) << bot << ": " << run->json;
    }
}

TEST(BotPlay, EachOutcomeIsReportedWithItsLevelAndAttemptAndTheRunEndsWhereAsked) {
    // Two outcomes of a level lost each time: the second is its replay.
    const auto lost = Play({QuickLevel(100, 2)}, 2, 1);
    ASSERT_EQ(lost->report.Levels().size(), 2u) << lost->json;
    for (int i = 0; i < 2; ++i) {
        const PlayReport::Level& level = lost->report.Levels()[static_cast<std::size_t>(i)];
        EXPECT_EQ(level.index, 0);
        EXPECT_EQ(level.attempt, i + 1);
        EXPECT_FALSE(level.won);
        EXPECT_EQ(level.name, "quick");
        EXPECT_EQ(level.time, 2);
    }
    EXPECT_NE(lost->json.find("\"number\": 1,"), std::string::npos) << lost->json;

    // Until level 2 of three: the run ends at the second level's outcome.
    const auto until = Play({QuickLevel(75, 40), QuickLevel(75, 30), QuickLevel(75, 40)}, 1, 2,
                            [](CommandLine& options) { options.untilLevel = 2; });
    ASSERT_EQ(until->report.Levels().size(), 2u) << until->json;
    EXPECT_EQ(until->report.Levels()[1].index, 1);
    EXPECT_EQ(until->report.Levels()[1].attempt, 1);
    EXPECT_EQ(until->report.Levels()[1].time, 30);
}

TEST(BotPlay, TheReportCountsEveryFigureThatStoodUnderTheGroundOnce) {
    // Whatever put them there: two figures sunk into the ground while play
    // runs, one of them again later, and one only grazing it.
    const auto sink = [](int index, float depth) {
        const auto& targets = HoleTargetsGrid::Instance()->Targets();
        HoleTarget* t = targets[targets.size() - 1 - index].Get();
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->State() == HoleTargetState::Idle || t->State() == HoleTargetState::Running);
        t->GetTransform().SetPosition(t->GetTransform().GetPosition() + glm::vec3(0, -depth, 0));
    };
    const auto run = Play({QuickLevel(75, 40)}, 1, 1, {}, [&](int frame) {
        if (frame == 40) {
            sink(0, 1.5f);
            sink(1, 0.3f);
            sink(2, 0.02f);
        }
        if (frame == 50) sink(0, 1.0f);
    });
    ASSERT_EQ(run->report.Levels().size(), 1u);
    EXPECT_EQ(run->report.Levels()[0].belowGround, 2);
    EXPECT_NE(run->json.find("\"below_ground\": 2"), std::string::npos) << run->json;
}

TEST(PlayReport, LinesAndTheJsonKeepTimingsApart) {
    PlayReport report;
    report.Add({.index = 2, .won = true, .points = 130, .goal = 130, .seconds = 41.234, .swallowed = 52, .upgrades = 3});
    report.Add({.index = 3, .won = false, .points = 80, .goal = 140, .seconds = 95.0, .swallowed = 60, .upgrades = 1});
    // The index counts from 0 and the printed level from 1, so index 2 reads "level 3"; 41.234
    // seconds are rounded to one decimal.
    EXPECT_EQ(PlayReport::Line(report.Levels()[0]), "level 3 won 130/130 in 41.2 s (52 swallowed)");
    EXPECT_EQ(PlayReport::Line(report.Levels()[1]), "level 4 failed 80/140");
    EXPECT_EQ(report.FrameMsQuantile(0.5), 0.0) << "no frames yet";
    // Adds 1.002, 2.002 and so on up to 100.002. With the stall below there are 101 samples, so
    // the middle one is the 51st, 51.002, and the 99 % one is the 100th, 100.002.
    for (int i = 1; i <= 100; ++i) report.AddFrameMs(i + 0.002);
    report.AddFrameMs(5000.0);  // a stall longer than the histogram holds lands in its last bin
    EXPECT_NEAR(report.FrameMsQuantile(0.5), 51.0, 0.01);
    EXPECT_NEAR(report.FrameMsQuantile(0.99), 100.0, 0.01);
    // The stall counts as the largest sample, though its real length of 5000 is lost.
    EXPECT_GT(report.FrameMsQuantile(1.0), 999.0);
    const std::string plain = report.Json(600, false);
    EXPECT_EQ(plain.find("timings"), std::string::npos);
    EXPECT_NE(plain.find("\"seconds\": 41.23"), std::string::npos) << plain;
    EXPECT_NE(plain.find("\"won\": 1"), std::string::npos) << plain;
    const std::string timed = report.Json(600, true);
    // Drops the three closing characters of the plain report; everything before them must be the
    // same with timings on.
    EXPECT_EQ(timed.substr(0, plain.size() - 3), plain.substr(0, plain.size() - 3)) << "timings come last";
    // The sample was 100.002; the printed value comes from its histogram bin, so it is close but
    // not equal.
    EXPECT_NE(timed.find("\"frame_ms_p99\": 100.005"), std::string::npos) << timed;
}
