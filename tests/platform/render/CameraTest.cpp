#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"

using namespace platform;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The game's view: above and behind the hole, looking down and forward.
CameraProjection GameView(float w, float h) {
    CameraProjection p;
    p.position = {0.0f, 18.0f, -14.0f};
    p.rotation = glm::quat(glm::radians(glm::vec3(52.0f, 0.0f, 0.0f)));
    p.width = w;
    p.height = h;
    return p;
}

}  // namespace

TEST(CameraProjectionTest, AxesAreLeftHandedWithOriginAtLowerLeft) {
    CameraProjection p;  // at the origin, looking along +z
    ExpectNear(p.WorldToScreenPoint({0, 0, 10}), {540, 960, 10});
    const glm::vec3 upRight = p.WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(upRight.x, 540.0f);  // +x is right on screen
    EXPECT_GT(upRight.y, 960.0f);  // +y is up, and pixel y grows upwards
    EXPECT_LT(p.WorldToScreenPoint({0, 0, -10}).z, 0.0f);  // behind the camera
    // The top edge of the view at depth d is d * tan(fov / 2) above the axis.
    ExpectNear(p.WorldToViewportPoint({0, 10.0f * std::tan(glm::radians(30.0f)), 10}), {0.5f, 1.0f, 10});
}

TEST(CameraProjectionTest, ScreenAndWorldPointsRoundTripAtSeveralScreenSizes) {
    for (glm::vec2 size : {glm::vec2(1080, 1920), glm::vec2(540, 960), glm::vec2(1920, 1080), glm::vec2(320, 320)}) {
        const CameraProjection p = GameView(size.x, size.y);
        for (glm::vec3 s : {glm::vec3(0, 0, 5), glm::vec3(size.x, size.y, 30), glm::vec3(size.x * 0.3f, size.y * 0.8f, 12)}) {
            ExpectNear(p.WorldToScreenPoint(p.ScreenToWorldPoint(s)), s, 2e-2f);
        }
        const glm::vec3 ground(3.0f, 0.0f, 7.0f);
        ExpectNear(p.ScreenToWorldPoint(p.WorldToScreenPoint(ground)), ground, 1e-3f);
    }
}

TEST(CameraProjectionTest, RayThroughAProjectedGroundPointHitsThatPoint) {
    const CameraProjection p = GameView(1080, 1920);
    for (glm::vec3 ground : {glm::vec3(0, 0, 0), glm::vec3(-4, 0, 10), glm::vec3(6, 0, -2)}) {
        const Ray ray = p.ScreenPointToRay(glm::vec2(p.WorldToScreenPoint(ground)));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray starts on the near plane, in front of the camera.
        EXPECT_NEAR(glm::dot(ray.origin - p.position, p.rotation * glm::vec3(0, 0, 1)), p.nearClip, 1e-4f);
        const float t = -ray.origin.y / ray.direction.y;
        ExpectNear(ray.GetPoint(t), ground, 1e-3f);
    }
    // Through the centre, the ray is the camera's forward axis.
    ExpectNear(p.ScreenPointToRay({540, 960}).direction, p.rotation * glm::vec3(0, 0, 1), 1e-5f);
}

TEST(CameraTest, UsesTheTransformAndTheHeadlessScreenSize) {
    EngineConfig config;
    config.screenWidth = 720;
    config.screenHeight = 1280;
    Engine engine(config);
    GameObject& go = engine.CreateGameObject("Main Camera");
    go.SetTag("MainCamera");
    Camera& cam = go.AddComponent<Camera>();
    go.GetTransform().SetPosition({0, 10, 0});
    go.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(90, 0, 0))));  // straight down
    EXPECT_EQ(cam.GetPixelWidth(), 720);
    EXPECT_EQ(cam.GetPixelHeight(), 1280);
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {360, 640, 10});
    // Looking down, world +z is up the screen and +x is right.
    const glm::vec3 ahead = cam.WorldToScreenPoint({0, 0, 1});
    EXPECT_GT(ahead.y, 640.0f);
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 0}).x, 360.0f);
}

TEST(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    Engine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& plain = engine.CreateGameObject("Plain").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &plain);
    GameObject& tagged = engine.CreateGameObject("Main Camera");
    tagged.SetTag("MainCamera");
    Camera& main = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &plain);
    main.SetEnabled(true);
    Destroy(tagged);
    engine.RunFrame();
    EXPECT_EQ(Camera::Main(), &plain);
}
