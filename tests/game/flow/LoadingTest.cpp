/*
 * Drives a start-up scene frame by frame and checks when its loading component hands over to scene
 * 3. The game scene's build callback does nothing but count, so an opening shows as a rise in
 * gameOpenings. Both tests create the analytics client after the start-up scene is loaded, then
 * measure how many frames pass until that rise.
 */
#include "game/flow/Loading.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/TempDataFolder.h"
#include "platform/services/Analytics.h"

using platform::Analytics;
using platform::Engine;

namespace {

// A start-up scene holding the loading screen, and a game scene that counts its openings.
struct Startup {
    explicit Startup(platform::EngineConfig config = {}) : engine(config) {
        engine.RegisterScene(0, "Startup", [](platform::Scene& s) {
            s.CreateGameObject("Loading").AddComponent<Loading>().SetSceneToLoad(3);
        });
        engine.RegisterScene(3, "Game", [this](platform::Scene&) { ++gameOpenings; });
        engine.LoadSceneImmediate(0);
    }
    // Frames run until the game scene opened (or `limit`).
    int FramesToOpen(int limit = 30) {
        // Counting from 1 makes the result the number of frames run here. An opening from before
        // the call would also give 1, so a test that cares must check gameOpenings first.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.RunFrame();
            if (gameOpenings > 0) return frame;
        }
        return -1;
    }
    Engine engine;
    int gameOpenings = 0;
};

}  // namespace

TEST(Loading, OpensTheGameSceneOnceTheClientHasInitialised) {
    Startup startup;
    startup.engine.RunFrames(5);
    EXPECT_EQ(startup.gameOpenings, 0) << "no client, no report: the loading screen waits";
    Analytics::Of(startup.engine);
    EXPECT_EQ(startup.FramesToOpen(), 1) << "the client initialises at the next frame start, seen in that frame";
    startup.engine.RunFrames(5);
    EXPECT_EQ(startup.gameOpenings, 1);
    EXPECT_EQ(startup.engine.ActiveScene().GetName(), "Game");
}

TEST(Loading, TheGameOpensEvenWhenTheAnalyticsFileCannotBeOpened) {
    TempDataFolder folder;
    // A plain file now stands where the engine is told to keep its data folder, so no file can be
    // opened beneath it.
    folder.Write("blocked", "");
    Startup startup(platform::EngineConfig{.dataDir = folder.File("blocked")});
    Analytics::Of(startup.engine);
    // Capturing starts after the client exists, so the single line break expected below covers the
    // frames alone.
    testing::internal::CaptureStderr();
    const int frames = startup.FramesToOpen();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}
