/*
 * Checks the effects around a win and a few scene-wide switches: cheer texts that pop, particle
 * slots, the ground tint, the log switch and the pause on lost focus. Each test builds its objects
 * between BeginBuild and EndBuild, then calls the component or runs frames of 1/60 s and reads the
 * result. The log switch and the time scale are reached without an engine object, so their state
 * is not tied to one engine and the tests set it themselves.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/flow/DebugLogController.h"
#include "game/flow/FocusPauseController.h"
#include "game/flow/ViewManager.h"
#include "game/flow/WinAnimPlayer.h"
#include "game/flow/WinTextController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

using namespace platform;

namespace {

// One cheer text with its controller on the same object. The text is disabled before the build
// ends, so it is ShowText that makes it visible. The fixed seed makes the random choice of words
// repeatable.
struct Cheer {
    Cheer() {
        engine.BeginBuild();
        GameObject& go = engine.CreateGameObject("WinText");
        text = &go.AddComponent<TextMesh>();
        text->SetEnabled(false);
        controller = &go.AddComponent<WinTextController>();
        controller->Configure(text, 7, {"Awesome!", "Great!", "Amazing!", "Wow!"});
        engine.EndBuild();
    }
    float Scale() const { return controller->GetTransform().GetLocalScale().x; }
    Engine engine{EngineConfig{.seed = 5}};
    TextMesh* text = nullptr;
    WinTextController* controller = nullptr;
};

}  // namespace

TEST(WinTextController, ShowsARandomCheerThatPopsAndHides) {
    Cheer cheer;
    EXPECT_EQ(cheer.text->sortingOrder, 7);
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        cheer.controller->ShowText();
        seen.insert(cheer.text->GetText());
        // 61 frames are one more than the full second of the pop, so each cheer starts from rest.
        cheer.engine.RunFrames(61);  // 0.5 s up, 0.5 s back
    }
    // Twelve draws from four words must give at least three different ones, which a controller
    // stuck on one or two words would fail.
    EXPECT_GE(seen.size(), 3u);
    EXPECT_TRUE(cheer.text->IsEnabled());
    EXPECT_NEAR(cheer.Scale(), 1.0f, 1e-4f);

    cheer.controller->ShowText();
    // 30 frames are 0.5 s, the top of the pop, where the scale should be at its peak.
    cheer.engine.RunFrames(30);
    EXPECT_NEAR(cheer.Scale(), WinTextController::PopScale, 0.02f);
    cheer.controller->HideText();
    EXPECT_FALSE(cheer.text->IsEnabled());
}

// A second cheer in the middle of a pop starts from the text's own scale
// and lands back on it, rather than on the half-grown scale it cut short.
TEST(WinTextController, ASecondCheerDuringAPopRestartsFromTheRestScale) {
    Cheer cheer;
    cheer.controller->ShowText();
    // 20 frames are a third of a second, still on the way up, so the scale is clearly above 1 when
    // the second cheer cuts in.
    cheer.engine.RunFrames(20);
    EXPECT_GT(cheer.Scale(), 1.15f);
    cheer.controller->ShowText();
    // Two frames into the new pop the scale has to be close to 1 again. Had it carried on from the
    // old scale, it would still be above 1.15.
    cheer.engine.RunFrames(2);
    EXPECT_LT(cheer.Scale(), 1.05f);
    cheer.engine.RunFrames(60);
    EXPECT_NEAR(cheer.Scale(), 1.0f, 1e-4f);
}

TEST(WinAnimPlayer, PlaysAndStopsEveryFilledSlotWithItsChildren) {
    Engine engine;
    engine.BeginBuild();
    GameObject& go = engine.CreateGameObject("Win");
    auto& a = engine.CreateGameObject("A", &go.GetTransform()).AddComponent<ParticleSystem>();
    auto& child = engine.CreateGameObject("AChild", &a.GetTransform()).AddComponent<ParticleSystem>();
    auto& b = engine.CreateGameObject("B", &go.GetTransform()).AddComponent<ParticleSystem>();
    for (ParticleSystem* p : {&a, &child, &b}) p->settings.emitRate = 30.0f;  // keeps playing until stopped
    auto& player = go.AddComponent<WinAnimPlayer>();
    // The empty slot in the middle must be skipped without ending the loop, or b would not play.
    // AChild is in no slot, so it can only be reached through its parent.
    player.SetSources({&a, nullptr, &b});
    engine.EndBuild();
    player.Play();
    EXPECT_TRUE(a.IsPlaying() && child.IsPlaying() && b.IsPlaying());
    player.Stop();
    EXPECT_FALSE(a.IsPlaying() || child.IsPlaying() || b.IsPlaying());
}

TEST(ViewManager, TintsOncePerOpeningAndRestoresTheGroundAtTheEnd) {
    const Color original{0.55f, 0.78f, 0.45f, 1.0f};
    // The material is created once and shared by all eight openings. A tint left behind by one
    // opening would be taken for the original colour by the next.
    auto ground = Material::Create("Ground", original);
    const std::vector<LevelColors> colors{{{1, 0, 0, 1}}, {{0, 1, 0, 1}}, {{0, 0, 1, 1}}};
    Engine engine(EngineConfig{.seed = 3});
    std::set<float> tints;
    for (int opening = 0; opening < 8; ++opening) {
        engine.BeginBuild();
        GameObject& go = engine.CreateGameObject("ViewManager");
        auto& view = go.AddComponent<ViewManager>();
        view.Configure(ground, colors);
        engine.EndBuild();
        const Color tint = ground->GetColor();
        EXPECT_TRUE(tint == colors[0].Ground || tint == colors[1].Ground || tint == colors[2].Ground);
        // The weights give each pure colour its own number: red 1, green 2, blue 4. The set
        // therefore counts different tints.
        tints.insert(tint.r + 2 * tint.g + 4 * tint.b);
        // Switched off and on within the scene: no new colour, and the tint
        // is not taken for the original.
        go.SetActive(false);
        go.SetActive(true);
        EXPECT_TRUE(ground->GetColor() == tint);
        engine.DestroyImmediate(go);
        EXPECT_TRUE(ground->GetColor() == original);
    }
    EXPECT_GE(tints.size(), 2u);
}

TEST(DebugLogController, SwitchesTheLogOff) {
    // Switched on first so that the check below proves a change, and again at the end so that
    // later tests do not inherit a silent log.
    Log::SetEnabled(true);
    {
        Engine engine;
        engine.BeginBuild();
        engine.CreateGameObject("Log").AddComponent<DebugLogController>();
        engine.EndBuild();
        EXPECT_FALSE(Log::IsEnabled());
    }
    Log::SetEnabled(true);
}

TEST(FocusPauseController, PausesWithoutFocusAndResumesAsBefore) {
    Engine engine;
    engine.BeginBuild();
    GameObject& go = engine.CreateGameObject("Pause");
    auto& pause = go.AddComponent<FocusPauseController>();
    std::vector<bool> mutes;
    pause.SetMuteHandler([&](bool muted) { mutes.push_back(muted); });
    engine.EndBuild();
    // A scale other than 1 shows that resuming restores the earlier value and does not simply set
    // normal speed.
    Time::SetTimeScale(0.5f);
    engine.RunFrames(2);
    const float before = Time::GetTime();

    engine.GetInput().hasFocus = false;
    engine.RunFrames(3);
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    engine.RunFrames(30);
    // Of the 33 frames without focus only the first advances time, by 0.5 / 60, about 0.0083 s.
    EXPECT_NEAR(Time::GetTime(), before + 0.5f / 60.0f, 1e-4f);  // the frame that saw it still ran

    engine.GetInput().hasFocus = true;
    engine.RunFrames(1);
    EXPECT_FALSE(pause.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    // The handler is called once per change, not once per frame: the long pause adds a single
    // true.
    EXPECT_EQ(mutes, (std::vector<bool>{true, false}));

    // A scene closed while paused leaves time running.
    engine.GetInput().hasFocus = false;
    engine.RunFrames(1);
    // Focus is still missing here, so the scale can only come back through the destruction of the
    // component.
    engine.DestroyImmediate(go);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
}
