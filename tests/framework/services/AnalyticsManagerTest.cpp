#include "framework/services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "framework/services/PublisherSdkHandler.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"

using namespace KeldoGames;
using platform::Analytics;
using platform::Event;

namespace {

// Stands in for the game controller's and the screen controller's events.
struct GameEvents {
    Event<int> levelStart, levelCompleted, levelFail, levelRestart;
    Event<> tutorialShow, tutorialHide;
};

// The lines the client sent, from its sink.
std::vector<std::string> g_lines;

// Shortens each collected line to its name, with the arguments in brackets if there are any, as in
// level_started(2).
std::vector<std::string> Names(const Analytics&) {
    std::vector<std::string> names;
    for (const std::string& line : g_lines) {
        // The 8 is the length of the searched marker, so the position lands on the first character
        // of the value; the same holds for args below. Every line is expected to contain both
        // markers.
        const auto at = line.find("\"name\":\"") + 8;
        std::string name = line.substr(at, line.find('"', at) - at);
        const auto args = line.find("\"args\":[") + 8;
        const std::string list = line.substr(args, line.find(']', args) - args);
        names.push_back(list.empty() ? name : name + "(" + list + ")");
    }
    return names;
}

template <class Handler>
struct Relay : ::testing::Test {
    Relay() {
        // The list is global and would otherwise still hold the previous test's lines.
        g_lines.clear();
        // The sink has to be in place before the build ends, because main_menu_loaded is sent
        // without any game event being raised.
        Analytics::Of(engine).SetLineSink([](std::string_view line) { g_lines.emplace_back(line); });
        engine.BeginBuild();  // sources set before the relay wakes, as in a scene build
        platform::GameObject& go = engine.ActiveScene().CreateGameObject("Analytics");
        go.AddComponent<AnalyticsManager>().SetSources([this] {
            // Hands out pointers to the fixture's own events. levelRestart is not among them, so
            // raising it cannot reach the handler.
            return AnalyticsManager::Sources{&game.levelStart, &game.levelCompleted, &game.levelFail,
                                             &game.tutorialShow, &game.tutorialHide};
        });
        handler = &go.AddComponent<Handler>();
        engine.EndBuild();
    }
    platform::Engine engine;
    GameEvents game;
    Handler* handler = nullptr;
};

using PublisherRelay = Relay<PublisherSdkHandler>;

}  // namespace

TEST_F(PublisherRelay, EachGameMomentReachesTheClientAsItsOperations) {
    game.tutorialShow.Raise();
    game.tutorialHide.Raise();
    game.levelStart.Raise(2);
    game.levelCompleted.Raise(2);
    game.levelStart.Raise(3);
    game.levelFail.Raise(3);
    game.levelRestart.Raise(3);  // not relayed
    game.levelStart.Raise(3);
    // A level start yields two operations, gameplay_started and then level_started with its
    // number. The completed and failed operations drop the number they were raised with.
    EXPECT_EQ(Names(Analytics::Current()),
              (std::vector<std::string>{"main_menu_loaded", "tutorial_step_started(0)", "tutorial_step_completed",
                                        "gameplay_started", "level_started(2)", "level_completed",
                                        "gameplay_started", "level_started(3)", "level_failed", "gameplay_started",
                                        "level_started(3)"}));
}

TEST_F(PublisherRelay, SubscribesOnceForTheScenesLife) {
    // Switching the object off and on would expose a subscription tied to enabling: a second one
    // would send level_failed twice, a lost one not at all.
    handler->GetGameObject().SetActive(false);
    handler->GetGameObject().SetActive(true);
    game.levelFail.Raise(0);
    EXPECT_EQ(Names(Analytics::Current()), (std::vector<std::string>{"main_menu_loaded", "level_failed"}));
}

namespace {

// A handler of another service that reuses the publisher's wiring.
struct CountingHandler : PublisherSdkHandler {
    // Replaces the base operation without calling it, so a level start is recorded here and sends
    // no line.
    void OnLevelStart(int level) override { started.push_back(level); }
    void OnLevelComplete(int level) override { completed.push_back(level); }
    std::vector<int> started, completed;
};
using DerivedRelay = Relay<CountingHandler>;

}  // namespace

TEST_F(DerivedRelay, ADerivedHandlersOwnOperationsAreTheOnesCalled) {
    game.levelStart.Raise(5);
    game.levelCompleted.Raise(5);
    game.levelFail.Raise(6);
    EXPECT_EQ(handler->started, std::vector<int>{5});
    EXPECT_EQ(handler->completed, std::vector<int>{5});
    // The level failure still produces a line, since that operation is not overridden and the
    // publisher's own version runs.
    EXPECT_EQ(Names(Analytics::Current()), (std::vector<std::string>{"main_menu_loaded", "level_failed"}));
}
