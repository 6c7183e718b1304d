// The movement components' velocity rules: what each one sets on its body in
// a physics step or at release, with the ground probe below.
#include <gtest/gtest.h>

#include "kit/input/JoystickControl.h"
#include "kit/input/SlideControl.h"
#include "kit/input/ThirdPersonControl.h"
#include "kit/movement/Character.h"
#include "kit/movement/JoystickMovement.h"
#include "kit/movement/SlideMovement.h"
#include "kit/movement/ThirdPersonMovement.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"

namespace {

using namespace platform;
using namespace KeldoGames::Kit;

// The using-declarations make the base's OnTap, OnMove and OnRelease callable from the tests, so a
// gesture can be delivered at once at a chosen point, without scripting a pointer or running a
// frame.
class FakeSource : public AbstractInputController {
public:
    using AbstractInputController::OnMove;
    using AbstractInputController::OnRelease;
    using AbstractInputController::OnTap;
};

// Ground whose top is y = 0, a camera looking along +z, the scripted pointer,
// the UI (for the on-screen joystick) and a fake pointer source.
class MovementTest : public ::testing::Test {
protected:
    MovementTest() {
        PhysicsLayers::LoadDefaultAssets();
        script = &static_cast<ScriptedInput&>(engine.AddSystem(std::make_unique<ScriptedInput>()));
        engine.AddSystem(std::make_unique<UISystem>());
        GameObject& ground = engine.CreateGameObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        // A box 1 high centred at y = -0.5 spans -1 to 0, which puts its top at the height the
        // bodies stand on.
        ground.AddComponent<BoxCollider>().SetSize({100, 1, 100});
        engine.CreateGameObject("Camera").AddComponent<Camera>();
        source = &engine.CreateGameObject("Pointer").AddComponent<FakeSource>();
        source->IsInputEnabled = true;
    }
    // A capsule body standing on the ground (its origin 1 above its feet), or
    // high in the air.
    Rigidbody& Body(bool inAir = false) {
        // Gravity is off so that a velocity read back after a step holds only what the test or the
        // movement set. At y = 20 the ground is far out of the probe's reach, so the body counts
        // as falling.
        GameObject& go = engine.CreateGameObject("Body");
        go.GetTransform().SetPosition({0, inAir ? 20.0f : 1.0f, 0});
        Rigidbody& body = go.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        go.AddComponent<CapsuleCollider>();
        return body;
    }
    static void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
    Engine engine;
    // Both pointers refer to objects the engine holds, so they are valid only while the engine
    // member lives.
    ScriptedInput* script;
    FakeSource* source;
};

// The component enables itself on the tap and disables itself on release, so it starts out
// disabled. The turn expected below is a fifth of the 90 degrees between facing +z and the stick's
// +x: 18 degrees.
TEST_F(MovementTest, JoystickMovementRunsOnlyBetweenTapAndRelease) {
    JoystickControl& control = engine.CreateGameObject("Joystick").AddComponent<JoystickControl>();
    Rigidbody& body = Body();
    JoystickMovement& movement = body.GetGameObject().AddComponent<JoystickMovement>();
    EXPECT_FALSE(movement.IsEnabled());
    source->OnTap({0, 0, 0});
    EXPECT_TRUE(movement.IsEnabled());

    // Full deflection to +x: turned a fifth of the way, running at full speed at once.
    source->OnMove({2, 0, 0});
    // Each axis checks a different rule: the fall of -1 must survive the step, while the sideways
    // 5 must be replaced by the stick's direction.
    body.SetVelocity({0, -1, 5});
    movement.FixedUpdate();
    ExpectVec(body.GetVelocity(), {2, -1, 0});
    EXPECT_NEAR(Mathf::Angle(body.GetTransform().GetRotation(), glm::quat(1, 0, 0, 0)), 18.0f, 0.1f);
    // The drag goes past full deflection, yet the speed above is still 2, so a longer pull does
    // not make the body faster.
    EXPECT_GT(control.DistanceFactor(), 1.0f);

    // Unlike a physics step, release on the ground clears the vertical part too, so the -1 that
    // was kept above is gone.
    source->OnRelease({2, 0, 0});
    EXPECT_FALSE(movement.IsEnabled());
    ExpectVec(body.GetVelocity(), {0, 0, 0});  // on the ground: a full stop
}

TEST_F(MovementTest, JoystickMovementInsideTheDeadZoneMovesWithoutTurning) {
    engine.CreateGameObject("Joystick").AddComponent<JoystickControl>();
    Rigidbody& body = Body();
    JoystickMovement& movement = body.GetGameObject().AddComponent<JoystickMovement>();
    // The curve starts at 0.5 instead of 0, so even a tiny deflection gives a clear speed: at 0.04
    // it yields 0.52, and the body moves at 1.04.
    movement._speedFactor = SpeedCurve({{0, 0.5f}, {1, 1}});
    source->OnTap({0, 0, 0});
    source->OnMove({0.05f, 0, 0});
    movement.FixedUpdate();
    // speedFactor(0.04) x 2 along +x, and no turn.
    ExpectVec(body.GetVelocity(), {(0.5f + 0.5f * 0.04f) * 2.0f, 0, 0});
    EXPECT_NEAR(Mathf::Angle(body.GetTransform().GetRotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-3f);
}

// The probe finds no ground under a body at y = 20, so release clears x, z and the spin but leaves
// y at -4. Clearing y as well would make a falling body hang for a moment.
TEST_F(MovementTest, ReleasedInMidAirKeepsOnlyTheFall) {
    engine.CreateGameObject("Joystick").AddComponent<JoystickControl>();
    Rigidbody& body = Body(true);
    body.GetGameObject().AddComponent<JoystickMovement>();
    source->OnTap({0, 0, 0});
    body.SetVelocity({3, -4, 1});
    body.SetAngularVelocity({1, 2, 3});
    source->OnRelease({0, 0, 0});
    ExpectVec(body.GetVelocity(), {0, -4, 0});
    ExpectVec(body.GetAngularVelocity(), {0, 0, 0});
}

// Adds an on-screen joystick and a body that has both the third-person control and its movement.
// The body is turned away from the camera's direction, so a velocity relative to the body can be
// told from one relative to the camera.
class ThirdPersonMovementTest : public MovementTest {
protected:
    ThirdPersonMovementTest() {
        Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
        UIFactory::CreateJoystick(canvas.GetTransform());
        body = &Body();
        body->GetTransform().SetRotation(Mathf::Euler(0, 90, 0));  // facing +x
        control = &body->GetGameObject().AddComponent<ThirdPersonControl>();
        movement = &body->GetGameObject().AddComponent<ThirdPersonMovement>();
    }
    // Drags the on-screen stick by offset, in screen units, and leaves it held. The fake source
    // then taps and moves at one and the same point, so the stick is the only input that carries a
    // direction.
    void Stick(glm::vec2 offset) {
        const glm::vec2 start(540, 900);
        script->Press(Time::FrameCount() + 1, start);
        // Press and drag get separate frames, counted from the current one, so the joystick sees
        // the press before the movement. Both must be scripted before RunFrames plays them.
        script->Move(Time::FrameCount() + 2, start + offset);
        engine.RunFrames(2);
        source->OnTap({0, 0, 0});
        source->OnMove({0, 0, 0});
    }
    Rigidbody* body;
    ThirdPersonControl* control;
    ThirdPersonMovement* movement;
};

TEST_F(ThirdPersonMovementTest, StickPulledBackBacksUpWithoutTurning) {
    Stick({0, -280});
    // The spin is a marker: a step that wrote any turn, even a zero one, would overwrite the 0.7.
    body->SetAngularVelocity({0, 0.7f, 0});
    movement->FixedUpdate();
    // The body faces +x, so backing up at speed 2 is -2 along x, not along the camera's z.
    ExpectVec(body->GetVelocity(), {-2, 0, 0});
    EXPECT_NEAR(body->GetAngularVelocity().y, 0.7f, 1e-4f) << "no turn: the arrow is zero";
}

TEST_F(ThirdPersonMovementTest, StickSidewaysTurnsByTheStepAngle) {
    Stick({-280, 0});
    movement->FixedUpdate();
    // A step of 1 - e^(-35 x 0.02) of 5 degrees, to the left, its degrees taken as the rate.
    const float theta = 5.0f * (1.0f - std::exp(-35.0f * 0.02f));
    // With the numbers put in, theta is 5 x (1 - 0.497), about 2.52, and a turn to the left is
    // negative about y.
    EXPECT_NEAR(body->GetAngularVelocity().y, -theta, 0.02f);
    ExpectVec(body->GetVelocity(), {0, 0, 0});  // no vertical stick part: no speed
    source->OnRelease({0, 0, 0});
    EXPECT_TRUE(movement->IsGrounded());
}

// The slide velocity is the change in slide position since the last physics step divided by the
// step's length, so a resting finger gives zero. The test therefore has to run exactly one step
// after each pointer change.
TEST_F(MovementTest, SlideFollowsTheFingerAndStopsWhenItRests) {
    MouseInputController& pointer = engine.CreateGameObject("Mouse").AddComponent<MouseInputController>();
    pointer.IsInputEnabled = true;
    SlideControl& slide = engine.CreateGameObject("Slide").AddComponent<SlideControl>();
    // The slide is tied to the mouse controller explicitly because the scene also holds the fake
    // source.
    slide.SetInputController(&pointer);
    Rigidbody& body = Body();
    SlideMovement& movement = body.GetGameObject().AddComponent<SlideMovement>();
    movement.SetEnabled(false);  // its physics steps are run by hand here

    script->Press(Time::FrameCount() + 1, {540, 960});
    engine.RunFrame();
    // The press reaches the component although it is disabled; disabling only keeps the engine
    // from running its physics steps.
    ASSERT_TRUE(movement.ShouldMove());
    body.SetVelocity({5, 0, 0});
    movement.FixedUpdate();
    ExpectVec(body.GetVelocity(), {0, 0, 0});  // the finger is still

    const float before = slide.GetCurrentSlidePosition();
    script->Move(Time::FrameCount() + 1, {640, 960});
    engine.RunFrame();
    const float after = slide.GetCurrentSlidePosition();
    movement.FixedUpdate();
    // This speed covers the slide distance in one step: with a step of 0.02 s, a slide of 0.1
    // gives 5.
    ExpectVec(body.GetVelocity(), {(after - before) / Time::FixedDeltaTime(), 0, 0});
    EXPECT_GT(after, before);
}

TEST_F(MovementTest, CharacterWithBodyStopsWithoutArrowKeys) {
    Rigidbody& body = Body();
    Character& character = body.GetGameObject().AddComponent<Character>();
    // The flag has to be set before the first frame, because Start runs then and takes the body
    // only once.
    character._usePhysicsBody = true;
    engine.RunFrame();  // Start takes the body
    body.SetVelocity({3, 0, 2});
    // The velocity is set after the frame and no key is scripted, so the zero can only come from
    // this call.
    character.FixedUpdate();
    ExpectVec(body.GetVelocity(), {0, 0, 0});
}

// Without a body the character moves its transform in the frame update: speed 6 for one frame of
// 1/60 s is 0.1 along z.
TEST_F(MovementTest, CharacterWithoutBodyWalksItsTransform) {
    GameObject& go = engine.CreateGameObject("Walker");
    go.AddComponent<Character>()._moveSpeed = 6.0f;
    // The key goes down in the next frame, the one run below, and is not released.
    script->Key(Time::FrameCount() + 1, Key::Up, true);
    engine.RunFrame();
    EXPECT_NEAR(go.GetTransform().GetPosition().z, 6.0f / 60.0f, 1e-4f);
}

}  // namespace
