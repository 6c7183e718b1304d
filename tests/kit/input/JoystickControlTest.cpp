// The floating joystick made from a pointer source's drag: the base placed
// under the finger and dragged along at the radius, the dead zone, the
// direction turned by the camera's (or the carrier's) yaw.
#include <gtest/gtest.h>

#include "kit/input/JoystickControl.h"
#include "kit/input/ThirdPersonControl.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"

namespace {

using namespace platform;
using namespace KeldoGames::Kit;

// A pointer source driven by the test.
class FakeSource : public AbstractInputController {
public:
    using AbstractInputController::OnMove;
    using AbstractInputController::OnRelease;
    using AbstractInputController::OnTap;
};

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class JoystickControlTest : public ::testing::Test {
protected:
    JoystickControl& MakeJoystick(float cameraYaw) {
        GameObject& camera = engine.CreateGameObject("Camera");
        camera.GetTransform().SetRotation(Mathf::Euler(30.0f, cameraYaw, 0.0f));
        camera.AddComponent<Camera>();
        return engine.CreateGameObject("Joystick").AddComponent<JoystickControl>();
    }
    Engine engine;
    FakeSource& source = engine.CreateGameObject("Pointer").AddComponent<FakeSource>();
};

TEST_F(JoystickControlTest, BaseIsDraggedAlongAtTheRadius) {
    JoystickControl& j = MakeJoystick(0.0f);
    int moves = 0;
    j.MouseMoveEvent.Subscribe([&](glm::vec3) { ++moves; });
    source.OnTap({0, 0, 0});
    source.OnMove({2, 0, 0});
    ExpectVec(j.ArrowVector(), {2, 0, 0});
    ExpectVec(j.Direction(), {1, 0, 0});
    EXPECT_NEAR(j.DistanceFactor(), 1.6f, 1e-5f);  // measured before the base moved
    source.OnMove({2, 0, 0});                       // the base now sits at (0.75, 0, 0)
    ExpectVec(j.ArrowVector(), {1.25f, 0, 0});
    EXPECT_NEAR(j.DistanceFactor(), 1.0f, 1e-5f);
    EXPECT_EQ(moves, 2);
}

TEST_F(JoystickControlTest, DeadZoneIsStrict) {
    JoystickControl& j = MakeJoystick(0.0f);
    source.OnTap({0, 0, 0});
    source.OnMove({0.1f, 0, 0});
    EXPECT_FALSE(j.HasMoved()) << "0.1 from the base is still inside";
    source.OnMove({0, 0, -0.1001f});
    EXPECT_TRUE(j.HasMoved());
}

TEST_F(JoystickControlTest, TapAndReleaseLeaveItAtRestUnderTheFinger) {
    JoystickControl& j = MakeJoystick(0.0f);
    source.OnTap({0, 0, 0});
    source.OnMove({0, 0, 3});
    source.OnRelease({0, 0, 3});
    ExpectVec(j.ArrowVector(), {0, 0, 0});
    ExpectVec(j.Direction(), {0, 0, 0});
    EXPECT_FALSE(j.HasMoved());
    // The base is under the finger again: a small move from there is small.
    source.OnMove({0, 0, 3.5f});
    ExpectVec(j.ArrowVector(), {0, 0, 0.5f});
}

TEST_F(JoystickControlTest, DirectionFollowsTheCameraYaw) {
    // The camera looks along +x: a drag towards the top of the screen runs along +x.
    JoystickControl& j = MakeJoystick(90.0f);
    source.OnTap({0, 0, 0});
    source.OnMove({0, 0, 1});
    ExpectVec(j.Direction(), {1, 0, 0});
    source.OnMove({-1, 0, 1});  // and a drag to the left turns towards +z
    ExpectVec(j.Direction(), glm::normalize(glm::vec3(1, 0, 1)));
}

// The third-person control with the real on-screen joystick (radius 140 on a
// 1080 x 1920 canvas at scale 1), driven by the scripted pointer.
class ThirdPersonControlTest : public ::testing::Test {
protected:
    ThirdPersonControlTest() {
        script = &static_cast<ScriptedInput&>(engine.AddSystem(std::make_unique<ScriptedInput>()));
        engine.AddSystem(std::make_unique<UISystem>());
        Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
        UIFactory::CreateJoystick(canvas.GetTransform());
        GameObject& carrier = engine.CreateGameObject("Carrier");
        carrier.GetTransform().SetRotation(Mathf::Euler(0.0f, 90.0f, 0.0f));
        control = &carrier.AddComponent<ThirdPersonControl>();
        source.IsInputEnabled = true;
    }
    // Holds the stick at `offset` pixels from where the press began.
    void Stick(glm::vec2 offset) {
        const glm::vec2 start(540, 900);
        script->Press(Time::FrameCount() + 1, start);
        script->Move(Time::FrameCount() + 2, start + offset);
        engine.RunFrames(2);
        source.OnTap({0, 0, 0});
        source.OnMove({0, 0, 0});
    }
    Engine engine;
    FakeSource& source = engine.CreateGameObject("Pointer").AddComponent<FakeSource>();
    ScriptedInput* script;
    ThirdPersonControl* control;
};

TEST_F(ThirdPersonControlTest, StickPulledBackGivesNoArrow) {
    Stick({0, -280});
    EXPECT_FALSE(control->JoystickUpwards());
    EXPECT_NEAR(control->UIJoystickDirection().y, -1.0f, 1e-4f);
    ExpectVec(control->ArrowVector(), {0, 0, 0});
    ExpectVec(control->Direction(), {0, 0, 0});
}

TEST_F(ThirdPersonControlTest, ArrowComesFromTheStickTurnedByTheCarrier) {
    Stick({0, 280});  // full forward
    ExpectVec(control->ArrowVector(), {0, 0, 1.25f});
    ExpectVec(control->Direction(), {1, 0, 0});  // the carrier faces +x
    EXPECT_TRUE(control->JoystickUpwards());
    source.IsInputEnabled = false;
    ExpectVec(control->UIJoystickDirection(), {0, 0, 0});
}

}  // namespace
