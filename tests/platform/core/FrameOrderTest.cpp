/*
 * Pins down the order in which a frame calls systems, components, routines and tweens, and how
 * many physics steps it takes. In the first test all of them append a name to one shared list,
 * which is cleared after a warm-up frame and compared as a whole after two more. The second test
 * counts fixed steps against game time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

// Holds entries from every frame run so far, so it must be cleared just before the frames to be
// measured.
std::vector<std::string> g_order;

struct Probe : Component {
    void FixedUpdate() override { g_order.push_back("FixedUpdate"); }
    void Update() override { g_order.push_back("Update"); }
    void LateUpdate() override { g_order.push_back("LateUpdate"); }
    void OnDestroy() override { g_order.push_back("OnDestroy"); }
};

struct ProbeSystem : EngineSystem {
    void OnFrameStart() override { g_order.push_back("FrameStart"); }
    void OnInput(InputState&) override { g_order.push_back("Input"); }
    void OnPhysicsStep(float) override { g_order.push_back("PhysicsStep"); }
    void OnAfterUpdate() override { g_order.push_back("AfterUpdate"); }
    void OnRender() override { g_order.push_back("Render"); }
    void OnEndOfFrame() override { g_order.push_back("EndOfFrame"); }
};

}  // namespace

TEST(FrameOrderTest, OneFrameRunsThePhasesInTheDocumentedOrder) {
    EngineConfig config;
    config.fixedFrameDelta = 0.02f;  // exactly one physics step per frame
    Engine engine(config);
    engine.AddSystem(std::make_unique<ProbeSystem>());
    Probe& probe = engine.CreateGameObject("p").AddComponent<Probe>();
    engine.RunFrame();  // Starts happen here; measure the next frame

    // The two waits take turns. In the first measured frame the routine resumes after the physics
    // step, in the second after Update, so each frame shows only one of its two entries.
    auto routine = [&]() -> Routine {
        for (;;) {
            co_await WaitForFixedUpdate();
            g_order.push_back("FixedRoutine");
            co_await NextFrame();
            g_order.push_back("Routine");
        }
    };
    probe.StartRoutine(routine());
    float value = 0.0f;
    // Ten seconds is far longer than the two measured frames of 0.02 s, so the tween is still
    // running and writes in both.
    Tweens::To([&] { return value; },
               [&](float v) {
                   value = v;
                   g_order.push_back("Tween");
               },
               1.0f, 10.0f);
    g_order.clear();
    engine.RunFrame();
    // Asked between two frames, the destroy waits for the end of the next one. The probe therefore
    // gets all its update hooks once more, and OnDestroy comes after Render.
    Destroy(probe.GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(g_order, (std::vector<std::string>{
                           "FrameStart", "Input", "FixedUpdate", "PhysicsStep", "FixedRoutine", "Update", "Tween",
                           "LateUpdate", "AfterUpdate", "Render", "EndOfFrame",
                           // second frame: the routine's next-frame wait, then the destroy at the end
                           "FrameStart", "Input", "FixedUpdate", "PhysicsStep", "Update", "Routine", "Tween",
                           "LateUpdate", "AfterUpdate", "Render", "OnDestroy", "EndOfFrame"}));
}

TEST(FrameOrderTest, PhysicsStepsCatchUpWithGameTime) {
    Engine engine;  // 1/60 s frames, 0.02 s steps: 5 steps every 6 frames
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    Counter& c = engine.CreateGameObject("c").AddComponent<Counter>();
    // Sixty frames are one second of game time, which holds 50 steps of 0.02 s.
    engine.RunFrames(60);
    EXPECT_EQ(c.steps, 50);
    // At scale 0 no game time passes, so the ten frames that follow add no step.
    Time::SetTimeScale(0.0f);
    engine.RunFrames(10);
    EXPECT_EQ(c.steps, 50);
}
