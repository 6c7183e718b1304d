// The kit's playground, played headless with the scripted pointer: each
// control moves the character, the rig and effect buttons do what they say.
#include <gtest/gtest.h>

#include "app/KitScene.h"
#include "kit/camera/LookAtCameraFollower.h"
#include "kit/camera/OrbitCamera.h"
#include "kit/feedback/FloatingAnimation.h"
#include "kit/feedback/MessageTooltip.h"
#include "kit/feedback/ScreenWrongActionFeedback.h"
#include "kit/feedback/SpriteWaveEffect.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptedInput.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"

namespace {

using namespace platform;
using namespace KeldoGames::Kit;

class KitSceneTest : public ::testing::Test {
protected:
    KitSceneTest() {
        PhysicsLayers::LoadDefaultAssets();
        script = &static_cast<ScriptedInput&>(engine.AddSystem(std::make_unique<ScriptedInput>()));
        engine.AddSystem(std::make_unique<UISystem>());
        engine.RegisterScene(0, "Kit", KitScene::Build);
        engine.LoadSceneImmediate(0);
        engine.RunFrames(5);
        player = &engine.ActiveScene().Find("Player")->GetTransform();
    }
    int Next(int ahead = 1) const { return Time::FrameCount() + ahead; }
    // A button of the bottom rows: column -1, 0 or 1 and its row's height.
    void Click(int column, float y) {
        const glm::vec2 at(540.0f + 340.0f * static_cast<float>(column), y);
        script->Press(Next(1), at);
        script->Release(Next(3));
        engine.RunFrames(4);
    }
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 40) {
        script->Drag(Next(1), Next(frames), from, to);
        engine.RunFrames(frames + 5);
    }
    Engine engine;
    ScriptedInput* script;
    Transform* player;
};

TEST_F(KitSceneTest, EachControlMovesTheCharacter) {
    // Floating joystick: a drag towards the top of the screen runs away from the camera.
    glm::vec3 before = player->GetPosition();
    Drag({540, 1100}, {540, 1400});
    EXPECT_GT(player->GetPosition().z - before.z, 1.0f);
    EXPECT_NEAR(player->GetPosition().y, 1.0f, 0.1f) << "it stays on its feet";

    // Slide: a drag to the right moves it to the right, and it stops with the finger.
    Click(0, 470);
    before = player->GetPosition();
    Drag({400, 1100}, {700, 1100});
    EXPECT_GT(player->GetPosition().x - before.x, 0.5f);
    EXPECT_NEAR(player->GetPosition().z, before.z, 0.05f);

    // Drive: the stick pushed up drives it forward along its heading.
    Click(1, 470);
    before = player->GetPosition();
    Drag({540, 1100}, {540, 1400});
    EXPECT_GT(glm::distance(player->GetPosition(), before), 1.0f);
}

TEST_F(KitSceneTest, ButtonsSwitchRigsAndPlayEffects) {
    GameObject& camera = *engine.ActiveScene().Find("Main Camera");
    EXPECT_TRUE(camera.GetComponent<LookAtCameraFollower>()->IsEnabled());
    Click(0, 350);  // Orbit
    EXPECT_TRUE(camera.GetComponent<OrbitCamera>()->IsEnabled());
    EXPECT_FALSE(camera.GetComponent<LookAtCameraFollower>()->IsEnabled());

    Click(-1, 110);  // Wave
    ASSERT_NE(SpriteWaveEffect::Instance(), nullptr);
    EXPECT_TRUE(SpriteWaveEffect::Instance()->GetGameObject().IsActiveSelf());

    Click(1, 230);  // Flash
    engine.RunFrames(6);
    GameObject* border = engine.ActiveScene().Find("Border");
    ASSERT_NE(border, nullptr);
    EXPECT_GT(border->GetComponent<Image>()->color.a, 0.1f);

    const float rest = 1.4f;  // the gem on its pedestal
    Click(0, 110);  // Float on
    GameObject* gem = nullptr;
    for (const auto& o : engine.ActiveScene().Objects()) {
        if (o->GetComponent<FloatingAnimation>()) gem = o.get();
    }
    ASSERT_NE(gem, nullptr);
    engine.RunFrames(20);
    EXPECT_GT(gem->GetTransform().GetPosition().y, rest + 0.05f);
    Click(0, 110);  // and off again, back at rest
    engine.RunFrames(2);
    EXPECT_EQ(gem->GetComponent<FloatingAnimation>(), nullptr);
    EXPECT_NEAR(gem->GetTransform().GetPosition().y, rest, 1e-4f);

    EXPECT_EQ(engine.ActiveScene().Find("VideoHand"), nullptr);  // off at first
    Click(1, 110);  // Hand
    EXPECT_NE(engine.ActiveScene().Find("VideoHand"), nullptr);
}

}  // namespace
