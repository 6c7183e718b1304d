/*
 * Tests the indicator that points from the player toward a target outside the view. Radar builds a
 * camera, the player, the target and the indicator's images, and hands them to the RadarManager
 * before the build ends. Place moves the target and runs one frame, so the checks after it see the
 * indicator's new state, position and angle. The last test needs no scene, since it calls the
 * static ExitPoint on plain numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/powerups/RadarManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

using namespace platform;

namespace {

// A camera at the origin looking along +z, the player 10 ahead of it (at the
// screen's centre), and the indicator: an arrow with a fill inside.
struct Radar {
    Radar() {
        engine.BeginBuild();
        engine.CreateGameObject("Camera").AddComponent<Camera>();
        player = &engine.CreateGameObject("Player");
        player->GetTransform().SetPosition({0, 0, 10});
        target = &engine.CreateGameObject("Target");
        Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
        RectTransform& parent = UIFactory::CreateRect(canvas.GetTransform(), "Radar", {0.5f, 0.5f}, {0, 0}, {80, 80});
        Image& arrow = UIFactory::CreatePanel(parent.GetTransform(), "Arrow", {0.5f, 0.5f}, {0, 0}, {80, 80}, Color::White());
        fill = &UIFactory::CreatePanel(parent.GetTransform(), "Fill", {0.5f, 0.5f}, {0, 0}, {60, 60}, Color::White());
        radar = &engine.CreateGameObject("RadarManager").AddComponent<RadarManager>();
        radar->SetParts({.images = {&arrow, fill}, .radarParent = &parent, .progress = fill});
        radar->SetTarget(target);
        radar->SetPlayer(player);
        // The constructor's locals hide the members of the same name, hence the `this->`.
        this->parent = &parent;
        this->arrow = &arrow;
        engine.EndBuild();
    }
    void Place(glm::vec3 position) {
        target->GetTransform().SetPosition(position);
        engine.RunFrame();
    }
    // Takes the turn about z out of the world rotation, in degrees from -180 to 180: 0 points
    // right and 90 up.
    float Angle() const {
        const glm::quat r = parent->GetTransform().GetRotation();
        return glm::degrees(std::atan2(2.0f * (r.w * r.z + r.x * r.y), 1.0f - 2.0f * (r.y * r.y + r.z * r.z)));
    }
    Engine engine;
    GameObject* player = nullptr;
    GameObject* target = nullptr;
    RadarManager* radar = nullptr;
    RectTransform* parent = nullptr;
    Image* arrow = nullptr;
    Image* fill = nullptr;
};

}  // namespace

TEST(RadarManager, SitsAtTheEdgeTowardATargetOutOfView) {
    Radar r;
    struct Case {
        glm::vec3 target;
        glm::vec2 share;  // of the screen's width and height
        float angle;
    };
    // The targets lie 500 units off to each side at the player's depth, so the line from the
    // screen's centre runs straight along one axis. To the right, for example, the indicator stops
    // at 0.95 * 1080 = 1026 across and 0.5 * 1920 = 960 up.
    for (const Case& c : {Case{{500, 0, 10}, {0.95f, 0.5f}, 0}, Case{{0, 500, 10}, {0.5f, 0.95f}, 90},
                          Case{{-500, 0, 10}, {0.05f, 0.5f}, 180}, Case{{0, -500, 10}, {0.5f, 0.05f}, -90}}) {
        r.Place(c.target);
        ASSERT_TRUE(r.radar->IsShown());
        EXPECT_TRUE(r.arrow->IsEnabled() && r.fill->IsEnabled());
        const glm::vec2 at = r.parent->GetScreenPosition();
        EXPECT_NEAR(at.x, c.share.x * 1080, 1.0f);
        EXPECT_NEAR(at.y, c.share.y * 1920, 1.0f);
        // Compares the angles modulo a full turn, because pointing left may read as 180 or -180:
        // -180 - 180 = -360, which remainder folds to 0.
        EXPECT_NEAR(std::remainder(r.Angle() - c.angle, 360.0f), 0.0f, 0.5f);
    }
}

TEST(RadarManager, HiddenForATargetInViewOrGoneAndForAPlayerOffTheScreen) {
    Radar r;
    r.Place({1, 1, 10});
    EXPECT_FALSE(r.radar->IsShown());
    EXPECT_FALSE(r.arrow->IsEnabled());

    r.Place({5, 0, -30});  // behind the camera: mirrored into the view, still not in it
    EXPECT_TRUE(r.radar->IsShown());

    // The target is out of view on the left, which alone would show the indicator; the player
    // being off the screen hides it.
    r.player->GetTransform().SetPosition({500, 0, 10});
    r.Place({-500, 0, 10});
    EXPECT_FALSE(r.radar->IsShown());

    // Brings the indicator back first, so that the final check sees it go from shown to hidden
    // because the target is gone.
    r.player->GetTransform().SetPosition({0, 0, 10});
    r.Place({500, 0, 10});
    EXPECT_TRUE(r.radar->IsShown());
    // The manager is not told that its target is gone; it has to notice by itself in the next
    // frame.
    r.engine.DestroyImmediate(*r.target);
    r.engine.RunFrame();
    EXPECT_FALSE(r.radar->IsShown());
}

TEST(RadarManager, FollowsAResizedScreenAndCyclesItsFill) {
    Radar r;
    // Set before Place, so the frame it runs already works with the new size: 0.95 * 1920 = 1824
    // and 0.5 * 1080 = 540.
    r.engine.GetInput().screenWidth = 1920;
    r.engine.GetInput().screenHeight = 1080;
    r.Place({500, 0, 10});
    EXPECT_NEAR(r.parent->GetScreenPosition().x, 0.95f * 1920, 1.0f);
    EXPECT_NEAR(r.parent->GetScreenPosition().y, 0.5f * 1080, 1.0f);

    const float before = r.fill->GetFillAmount();
    r.engine.RunFrames(30);  // half a second: a quarter of the cycle
    // Adding 1 before fmod copes with a fill that wraps in between: from 0.9 to 0.15 gives 0.15 -
    // 0.9 + 1 = 0.25, the same as from 0.1 to 0.35.
    EXPECT_NEAR(std::fmod(r.fill->GetFillAmount() - before + 1.0f, 1.0f), 0.25f, 0.01f);
}

TEST(RadarManager, ExitPointOfTheBox) {
    glm::vec2 c;
    // From the centre along the diagonal, both sides are reached at the same distance, so the exit
    // is the corner itself.
    EXPECT_TRUE(RadarManager::ExitPoint({0, 0}, {10, 10}, {5, 5}, glm::normalize(glm::vec2(1, 1)), c));
    EXPECT_NEAR(c.x, 10, 1e-4f);
    EXPECT_NEAR(c.y, 10, 1e-4f);
    // The right side is 8 away and y rises by only 0.8 on the way, to 5.8, so the ray leaves
    // through the right side and not the top.
    EXPECT_TRUE(RadarManager::ExitPoint({0, 0}, {10, 10}, {2, 5}, glm::normalize(glm::vec2(1, 0.1f)), c));
    EXPECT_NEAR(c.x, 10, 1e-4f);
    // There is no exit without a direction, nor, in the next check, from a start already outside
    // the box.
    EXPECT_FALSE(RadarManager::ExitPoint({0, 0}, {10, 10}, {5, 5}, {0, 0}, c));
    EXPECT_FALSE(RadarManager::ExitPoint({0, 0}, {10, 10}, {11, 5}, {1, 0}, c));
}
