// The mouse pointer source and the slide: what is raised for each pointer
// edge, the pointer plane, and the enable switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/input/MouseInputController.h"
#include "kit/input/SlideControl.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptedInput.h"

namespace {

using namespace platform;
using namespace KeldoGames::Kit;

// Feeds scripted presses, drags and releases to the mouse source and checks which events come out
// and in what order. The fixture subscribes to the source's three events and writes each one to a
// log as a word, so a test can compare a whole gesture at once. Events are scripted for coming
// frames first and the engine is run over them afterwards. The remaining tests call the plane
// conversion and the slide directly, then send one press through source and slide together.
class PointerSourceTest : public ::testing::Test {
protected:
    PointerSourceTest() {
        script = &static_cast<ScriptedInput&>(engine.AddSystem(std::make_unique<ScriptedInput>()));
        GameObject& camera = engine.CreateGameObject("Camera");
        camera.GetTransform().SetPosition({0, 10, -10});
        camera.AddComponent<Camera>();
        source = &engine.CreateGameObject("Pointer").AddComponent<MouseInputController>();
        source->MouseTapEvent.Subscribe([this](glm::vec3) { log.push_back("tap"); });
        source->MouseMoveEvent.Subscribe([this](glm::vec3) { log.push_back("move"); });
        source->MouseReleaseEvent.Subscribe([this](glm::vec3) { log.push_back("release"); });
    }
    // The script works with absolute frame numbers, so this gives the number of a frame still to
    // be run. Call it before RunFrames, as the count moves on with every frame.
    int Next(int ahead = 1) const { return Time::FrameCount() + ahead; }

    Engine engine;
    ScriptedInput* script;
    MouseInputController* source;
    std::vector<std::string> log;
};

TEST_F(PointerSourceTest, RaisesTapMovesAndReleaseWhileEnabled) {
    source->IsInputEnabled = true;
    script->Drag(Next(1), Next(3), {500, 900}, {600, 900});
    engine.RunFrames(5);
    // Pressed in the first frame, moved in the second, released in the third. The press and
    // release frames raise no move of their own, and the two frames left over add nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"tap", "move", "release"}));
}

TEST_F(PointerSourceTest, QuickTapInOneFrameStillGetsItsRelease) {
    source->IsInputEnabled = true;
    script->Press(Next(1), {500, 900});
    script->Release(Next(1));
    // A second frame is run so that the release may come one frame after the tap.
    engine.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"tap", "release"}));
}

TEST_F(PointerSourceTest, DisabledSourceIsSilentButForcedReleaseStillRaises) {
    // The source is never enabled here, so this also checks that it starts switched off.
    script->Drag(Next(1), Next(3), {500, 900}, {600, 900});
    engine.RunFrames(5);
    EXPECT_TRUE(log.empty());
    source->ForcedRelease();
    EXPECT_EQ(log, (std::vector<std::string>{"release"}));
    // Switched on first, otherwise the check after Reset would pass without Reset doing anything.
    source->IsInputEnabled = true;
    source->Reset();
    EXPECT_FALSE(source->IsInputEnabled);
}

TEST_F(PointerSourceTest, PointerPlaneIsMeasuredTwentyUnitsInFront) {
    // The screen's centre lies on the camera's axis: the origin of the plane.
    const glm::vec3 centre = source->ConvertMousePositionToCameraSpace({540, 960, 123});
    EXPECT_NEAR(glm::length(centre), 0.0f, 1e-4f);
    // At depth 20 with a 60 degree vertical view, the top edge is 20 tan 30 up.
    const glm::vec3 top = source->ConvertMousePositionToCameraSpace({540, 1920, 0});
    // About 11.55. The screen's vertical maps to z and y stays 0, so the pointer moves on a
    // ground-like plane.
    EXPECT_NEAR(top.z, 20.0f * std::tan(glm::radians(30.0f)), 1e-3f);
    EXPECT_EQ(top.y, 0.0f);
    const glm::vec3 right = source->ConvertMousePositionToCameraSpace({1080, 960, 0});
    // Half the width is the half height times the aspect: 11.55 x 0.5625, about 6.5.
    EXPECT_NEAR(right.x, 20.0f * std::tan(glm::radians(30.0f)) * 1080.0f / 1920.0f, 1e-3f);
}

TEST_F(PointerSourceTest, SlideReportsSensitivityTimesTheChosenAxis) {
    SlideControl& slide = engine.CreateGameObject("Slide").AddComponent<SlideControl>();
    std::vector<float> taps;
    slide.MouseTapEvent.Subscribe([&](float v) { taps.push_back(v); });
    slide._isHorizontalSlide = false;
    slide._sensitivity = 2.0f;
    // The vertical slide reads z, 2 x 5; the horizontal one below reads x, 2 x 3.
    EXPECT_FLOAT_EQ(slide.SlidePosition({3, 0, 5}), 10.0f);
    slide._isHorizontalSlide = true;
    EXPECT_FLOAT_EQ(slide.SlidePosition({3, 0, 5}), 6.0f);
    // Its events carry the slide of the source's positions.
    source->IsInputEnabled = true;
    script->Press(Next(1), {1080, 960});
    engine.RunFrames(1);
    // Stops the test here if no tap arrived, since the lines below index the list.
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_NEAR(taps[0], 2.0f * source->GetMouseWorldPosition().x, 1e-4f);
    // Rules out a pass in which both sides of the comparison above are 0.
    EXPECT_GT(taps[0], 0.0f);
}

}  // namespace
