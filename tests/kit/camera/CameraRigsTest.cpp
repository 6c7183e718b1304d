// The camera rigs: the aspect-ratio fit, the orbit's focus, manual turn and
// automatic alignment, and the followers' height rules.
#include <gtest/gtest.h>

#include "kit/camera/CameraAspectRatioScaler.h"
#include "kit/camera/LookAtCameraFollower.h"
#include "kit/camera/OrbitCamera.h"
#include "kit/camera/ThirdPersonCameraFollower.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/ScriptedInput.h"

namespace {

using namespace platform;
using namespace KeldoGames::Kit;

// Runs the camera rigs in an engine without a real screen and checks where the camera stands and
// how it is turned after a known number of frames. The scaler cases build a new engine for each
// reference shape and read the position as soon as the build ends. The orbit tests share a fixture
// with a scripted keyboard and a focus they can move. The follower tests build their own target
// and camera, set the rig's fields and then place it at once or let it settle over many frames.
EngineConfig Screen(int width, int height) {
    EngineConfig c;
    c.screenWidth = width;
    c.screenHeight = height;
    return c;
}

TEST(CameraAspectRatioScalerTest, NarrowerScreenMovesTheCameraBackAlongItsAxes) {
    struct Case {
        glm::vec2 reference;
        glm::vec3 expected;
    };
    // The 600 x 1000 screen has an aspect of 0.6, and k is 1 minus the reference aspect over that:
    // 4 x 3 gives 1 - 1.3333 / 0.6, about -1.222. The camera is unturned and starts at the origin,
    // so its local position shows the shift directly, k on each axis.
    const Case cases[] = {
        {{3, 4}, glm::vec3(-0.25f)},         // k = 1 - 0.75 / 0.6
        {{3, 5}, glm::vec3(0.0f)},           // the same shape: no change
        {{4, 3}, glm::vec3(1 - (4.0f / 3.0f) / 0.6f)},
        {{0, 4}, glm::vec3(0.0f)},           // no reference: left alone
        {{3, 0}, glm::vec3(0.0f)},
    };
    for (const Case& c : cases) {
        Engine engine(Screen(600, 1000));
        engine.BeginBuild();  // as in a scene: the fields are set before Awake fits
        GameObject& go = engine.CreateGameObject("Camera");
        go.AddComponent<Camera>();
        go.AddComponent<CameraAspectRatioScaler>()._referenceResolution = c.reference;
        engine.EndBuild();
        const glm::vec3 p = go.GetTransform().GetLocalPosition();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.reference.x << " x " << c.reference.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
    }
}

class OrbitCameraTest : public ::testing::Test {
protected:
    OrbitCameraTest() {
        script = &static_cast<ScriptedInput&>(engine.AddSystem(std::make_unique<ScriptedInput>()));
        focus = &engine.CreateGameObject("Focus");
        GameObject& cam = engine.CreateGameObject("Camera");
        cam.AddComponent<Camera>();
        orbit = &cam.AddComponent<OrbitCamera>();
        orbit->SetFocus(focus);
        // Without a delay, alignment may begin in the first frame, so a test that needs a steady
        // yaw has to keep the focus still.
        orbit->alignDelay = 0.0f;
    }
    Engine engine;
    ScriptedInput* script;
    GameObject* focus;
    OrbitCamera* orbit;
};

TEST_F(OrbitCameraTest, StillFocusIsNotAligned) {
    orbit->orbitAngles = {20.0f, 123.0f};
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(orbit->orbitAngles.y, 123.0f);
}

TEST_F(OrbitCameraTest, ManualTurnRunsOnUnscaledTime) {
    Time::SetTimeScale(0.25f);
    // Scripted events are keyed by frame number, so the key goes down in the first frame run
    // below. No release is scripted, so it stays held for all 30.
    script->Key(Time::FrameCount() + 1, Key::Right, true);
    engine.RunFrames(30);  // half a second of real time
    // On scaled time only a quarter of these 45 degrees would have been turned.
    EXPECT_NEAR(orbit->orbitAngles.y, 45.0f, 0.01f);
    EXPECT_NEAR(orbit->orbitAngles.x, 45.0f, 0.01f);
    // The camera sits at the distance, looking at the focus point.
    const Transform& t = orbit->GetTransform();
    EXPECT_NEAR(glm::distance(t.GetPosition(), orbit->focusPoint), orbit->distance, 1e-4f);
}

TEST_F(OrbitCameraTest, AlignmentTakesTheShortWayThroughNorth) {
    // A zero radius keeps the focus point on the focus itself, so its path has exactly the 10
    // degree heading, with no lag to bend it.
    orbit->focusRadius = 0.0f;
    orbit->orbitAngles.y = 350.0f;
    const glm::vec3 heading(std::sin(glm::radians(10.0f)), 0.0f, std::cos(glm::radians(10.0f)));
    for (int i = 0; i < 600; ++i) {
        focus->GetTransform().Translate(heading * 0.5f);
        engine.RunFrame();
        const float yaw = orbit->orbitAngles.y;
        ASSERT_TRUE(yaw >= 0.0f && yaw < 360.0f) << "frame " << i << " yaw " << yaw;
        // The short way from 350 to 10 is 20 degrees, up through 360 and on from 0; the long way
        // is 340 down. The bounds admit just the short arc, so a yaw of 180 in any frame fails,
        // and so does overshooting 10.
        ASSERT_TRUE(yaw >= 349.9f || yaw <= 10.001f) << "went the long way: " << yaw;
    }
    EXPECT_NEAR(orbit->orbitAngles.y, 10.0f, 0.05f);
}

TEST_F(OrbitCameraTest, FocusPointLagsAtMostTheFocusRadius) {
    // Lets the focus point settle on the focus before the jump of 3 units, which must then leave
    // it trailing by 1.
    engine.RunFrame();
    focus->GetTransform().SetPosition({3, 0, 0});
    engine.RunFrame();
    EXPECT_NEAR(glm::distance(orbit->focusPoint, focus->GetTransform().GetPosition()), 1.0f, 1e-4f);
}

TEST(LookAtCameraFollowerTest, UnfollowedHeightIsTheOffsets) {
    Engine engine;
    GameObject& target = engine.CreateGameObject("Target");
    target.GetTransform().SetPosition({4, 7, 2});
    GameObject& cam = engine.CreateGameObject("Camera");
    LookAtCameraFollower& follower = cam.AddComponent<LookAtCameraFollower>();
    follower._followY = false;
    follower._shouldLookAt = true;
    follower.SetTarget(&target);
    follower.UpdatePositionImmediately();
    const glm::vec3 p = cam.GetTransform().GetPosition();
    // The height is the offset's 11 alone, not 7 + 11 = 18, while x and z still add the target's
    // position: 2 - 10 = -8.
    EXPECT_NEAR(p.y, 11.0f, 1e-5f);
    EXPECT_NEAR(p.x, 4.0f, 1e-5f);
    EXPECT_NEAR(p.z, -8.0f, 1e-5f);
    // Turned by relative angles: pitched 20 degrees about its right axis,
    // then yawed 90, and it stays so frame after frame.
    follower._shouldLookAt = false;
    follower._hasRelativeRotation = true;
    follower._relativeAngles = {20.0f, 90.0f};
    follower._shouldFollow = true;
    // Yaw 90 turns forward from +z to +x and the pitch lowers it, giving about (0.94, -0.34, 0).
    // Several frames are run because angles added to the previous frame's rotation would drift
    // away from this.
    const glm::vec3 expected = Mathf::Euler(20.0f, 90.0f, 0.0f) * glm::vec3(0, 0, 1);
    for (int frame = 0; frame < 5; ++frame) {
        engine.RunFrame();
        const glm::vec3 forward = cam.GetTransform().Forward();
        EXPECT_GT(glm::dot(forward, expected), 0.9999f) << "frame " << frame;
        // Pitching and yawing in the wrong order would tilt the right axis out of the horizontal.
        EXPECT_NEAR(cam.GetTransform().Right().y, 0.0f, 1e-4f) << "no roll, frame " << frame;
    }
}

TEST(ThirdPersonCameraFollowerTest, HeightStaysInTheBandAboveTheTarget) {
    Engine engine;
    GameObject& target = engine.CreateGameObject("Target");
    GameObject& cam = engine.CreateGameObject("Camera");
    ThirdPersonCameraFollower& follower = cam.AddComponent<ThirdPersonCameraFollower>();
    follower.UpdateTarget(&target);
    follower._offset = {0, 20, -5};  // far above the band's top of 8
    engine.RunFrames(180);
    EXPECT_NEAR(cam.GetTransform().GetPosition().y, 8.0f, 0.01f);
    // The band moves with the target, so its top goes from 8 to 10 + 8 = 18.
    target.GetTransform().SetPosition({0, 10, 0});  // the target climbs
    engine.RunFrames(180);
    EXPECT_NEAR(cam.GetTransform().GetPosition().y, 18.0f, 0.01f);
    EXPECT_NEAR(cam.GetTransform().GetPosition().z, -5.0f, 0.01f);
    // It ends looking down at the followed point.
    const glm::vec3 toTarget = glm::normalize(glm::vec3(0, 11, 0) - cam.GetTransform().GetPosition());
    EXPECT_GT(glm::dot(cam.GetTransform().Forward(), toTarget), 0.999f);
}

}  // namespace
