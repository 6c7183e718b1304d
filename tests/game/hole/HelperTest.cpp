/*
 * Checks the random ground points and the ground height that Helper finds by layer. The fixture
 * aims a camera at the origin, and each test adds a slab as the ground. The measured height is
 * kept outside the engine, so it has to be reset around each test.
 */
#include "game/hole/Helper.h"

#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"

using namespace platform;

namespace {

class HelperTest : public ::testing::Test {
protected:
    HelperTest() : engine(EngineConfig{.seed = 9}) {
        // Reset here and again in the destructor, so a height measured in one test neither enters
        // this one nor leaks into the next.
        Helper::ResetGroundY();
        GameObject& cam = engine.CreateGameObject("Camera");
        cam.AddComponent<Camera>();
        cam.GetTransform().SetPosition({0, 11, -10});
        cam.GetTransform().LookAt({0, 0, 0});
    }
    GameObject& Ground(float top, const char* layer = "Ground") {
        GameObject& g = engine.CreateGameObject("Ground");
        g.SetLayer(LayerMask::NameToLayer(layer));
        // The slab is one unit thick, so its centre lies half a unit below the wanted surface: a
        // top of 2 puts the centre at 1.5.
        g.GetTransform().SetPosition({0, top - 0.5f, 0});
        g.AddComponent<BoxCollider>().SetSize({200, 1, 200});
        return g;
    }
    ~HelperTest() override { Helper::ResetGroundY(); }
    Engine engine;
};

TEST_F(HelperTest, AVisiblePointOnTheGroundIsInTheMiddleOfTheView) {
    Ground(0.0f);
    const CameraProjection view = Camera::Main()->GetProjection();
    for (int i = 0; i < 20; ++i) {
        glm::vec3 p = Helper::GetVisibleRandomPositionOnGround();
        EXPECT_NEAR(p.y, 0.0f, 1e-3f);
        glm::vec3 screen = view.WorldToScreenPoint(p);
        // The allowed window is x from 216 to 864 and y from 576 to 1344 pixels, with one pixel of
        // slack for rounding.
        EXPECT_GE(screen.x, 0.2f * 1080 - 1);
        EXPECT_LE(screen.x, 0.8f * 1080 + 1);
        EXPECT_GE(screen.y, 0.3f * 1920 - 1);
        EXPECT_LE(screen.y, 0.7f * 1920 + 1);
    }
}

TEST_F(HelperTest, OnlyTheGroundLayerCountsAndNoGroundGivesZero) {
    // If this slab counted, the height would be 2, so the zeros prove that the layer is respected.
    Ground(2.0f, "Default");
    EXPECT_EQ(Helper::GetVisibleRandomPositionOnGround(), glm::vec3(0.0f));
    EXPECT_EQ(Helper::GetGroundY(), 0.0f);
}

TEST_F(HelperTest, TheGroundHeightIsMeasuredOnceForTheRun) {
    GameObject& ground = Ground(0.5f);
    EXPECT_NEAR(Helper::GetGroundY(), 0.5f, 1e-3f);
    // The surface is now at 3.5, but the first measurement stays in use.
    ground.GetTransform().SetPosition({0, 3.0f, 0});
    EXPECT_NEAR(Helper::GetGroundY(), 0.5f, 1e-3f);
}

}  // namespace
