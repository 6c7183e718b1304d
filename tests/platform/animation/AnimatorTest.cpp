// The figure's animator: parameters drive its states, Play restarts one, and
// the stand-up clip calls its handler once, at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsLayers.h"

namespace {

using namespace platform;

class StandUpListener : public Component {
public:
    std::vector<float> calls;  // game time of each call
    void OnStandUpOver() { calls.push_back(Time::GetTime()); }
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto dir = PhysicsLayers::DefaultAssetsDir() / "animations";
        static auto controller = AnimatorController::Load(dir / "Figure.controller.json", dir);
        Animator::RegisterEventHandler<StandUpListener>("OnStandUpOver", &StandUpListener::OnStandUpOver);
        root = &engine.CreateGameObject("Figure");
        hips = &engine.CreateGameObject("Hips", &root->GetTransform());
        animator = &root->AddComponent<Animator>();
        animator->SetController(controller);
        listener = &root->AddComponent<StandUpListener>();
    }
    Engine engine;
    GameObject* root = nullptr;
    GameObject* hips = nullptr;
    Animator* animator = nullptr;
    StandUpListener* listener = nullptr;
};

TEST_F(AnimatorTest, ParametersDriveTheStates) {
    engine.RunFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->SetFloat("Speed", 1.5f);
    engine.RunFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    animator->SetBool("Shaking", true);
    engine.RunFrames(2);
    EXPECT_EQ(animator->GetCurrentStateName(), "Shaking");
    animator->SetBool("Shaking", false);
    animator->SetFloat("Speed", 0.0f);
    engine.RunFrames(30);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, StandUpEventFiresOnceAtTheClipsEnd) {
    engine.RunFrame();
    float start = Time::GetTime();
    animator->Play("GettingUp");
    engine.RunFrames(120);
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_GE(listener->calls[0] - start, 1.5f - 1e-4f);
    EXPECT_LE(listener->calls[0] - start, 1.5f + 1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_NEAR(hips->GetTransform().GetLocalPosition().y, 0.95f, 0.02f);
}

TEST_F(AnimatorTest, PlayRestartsAndDisabledAnimatorLeavesTheBonesAlone) {
    animator->Play("GettingUp");
    engine.RunFrame();
    EXPECT_LT(hips->GetTransform().GetLocalPosition().y, 0.2f);  // lying
    animator->SetEnabled(false);
    hips->GetTransform().SetLocalPosition({1, 2, 3});
    engine.RunFrames(100);
    EXPECT_EQ(hips->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(listener->calls.empty());
    animator->SetEnabled(true);  // starts over in the default state
    engine.RunFrame();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_NEAR(hips->GetTransform().GetLocalPosition().y, 0.95f, 0.02f);
    EXPECT_EQ(animator->GetHipsBone(), &hips->GetTransform());
}

TEST(AnimatorController, BadControllerNamesTheField) {
    auto file = std::filesystem::temp_directory_path() / "gobble_controller_test.json";
    auto dir = PhysicsLayers::DefaultAssetsDir() / "animations";
    struct Case {
        const char* json;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"states": []})", "\"states\""},
        {R"({"states": [{"name": "A", "clip": "NoSuchClip"}]})", "NoSuchClip.json"},
        {R"({"states": [{"name": "A", "clip": "Idle"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "unknown state"},
        {R"({"states": [{"name": "A", "clip": "Idle"}], "transitions": [{"from": "Any", "to": "A",
            "conditions": [["Nope", "If"]]}]})", "unknown parameter"},
    };
    for (const Case& c : cases) {
        std::ofstream(file) << c.json;
        try {
            AnimatorController::Load(file, dir);
            ADD_FAILURE() << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove(file);
}

}  // namespace
