// Clip curves: through their keys, smooth between them, clamped or wrapped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/PhysicsLayers.h"

namespace {

using namespace platform;

AnimationClip Slide(bool loop) {
    auto doc = nlohmann::json::parse(R"({
        "name": "Slide", "length": 2.0, "loop": )" + std::string(loop ? "true" : "false") + R"(,
        "bones": {"A": {"position": [[0, 0, 0, 0], [1, 2, 0, 0], [2, 0, 0, 0]],
                        "rotation": [[0, 0, 0, 0], [1, 0, 90, 0], [2, 0, 0, 0]]}}})");
    return AnimationClip::FromJson(doc, "test");
}

TEST(AnimationClip, SamplesThroughKeysAndSmoothlyBetween) {
    AnimationClip clip = Slide(false);
    struct Case {
        float time;
        float x;
    };
    // Past the end a clip holds its last key.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 0.0f}, {5.0f, 0.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        glm::vec3 p;
        ASSERT_TRUE(clip.SamplePosition(0, c.time, p));
        EXPECT_NEAR(p.x, c.x, 1e-5f) << c.time;
    }
    glm::vec3 mid;
    clip.SamplePosition(0, 0.5f, mid);
    EXPECT_GT(mid.x, 1.0f);  // a curve, not a straight line, toward the peak at 1 s
    EXPECT_LT(mid.x, 2.0f);
    glm::quat q;
    clip.SampleRotation(0, 1.0f, q);
    EXPECT_NEAR(std::abs(glm::dot(q, Mathf::Euler(0, 90, 0))), 1.0f, 1e-5f);
}

TEST(AnimationClip, LoopingClipWraps) {
    AnimationClip clip = Slide(true);
    glm::vec3 a, b;
    clip.SamplePosition(0, 0.5f, a);
    clip.SamplePosition(0, 2.5f, b);
    EXPECT_NEAR(a.x, b.x, 1e-5f);
}

TEST(AnimationClip, BadDataNamesTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"length": 1, "bones": {}})", "\"name\""},
        {R"({"name": "X", "length": 0, "bones": {}})", "\"length\""},
        {R"({"name": "X", "length": 1, "bones": {"A": {"position": [[1, 0, 0, 0], [0.5, 0, 0, 0]]}}})", "\"bones.A\""},
        {R"({"name": "X", "length": 1, "bones": {}, "events": [{"time": 2, "function": "F"}]})", "\"events\""},
    };
    for (const Case& c : cases) {
        try {
            AnimationClip::FromJson(nlohmann::json::parse(c.json), "clip.json");
            ADD_FAILURE() << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

// The stand-up starts from the first frame of GettingUp: lying on the back.
TEST(AnimationClip, GettingUpStartsLyingOnTheBack) {
    Engine engine;
    GameObject& root = engine.CreateGameObject("Figure");
    GameObject& hips = engine.CreateGameObject("Hips", &root.GetTransform());
    GameObject& spine = engine.CreateGameObject("Spine", &hips.GetTransform());
    AnimationClip clip = AnimationClip::Load(PhysicsLayers::DefaultAssetsDir() / "animations" / "GettingUp.json");
    clip.SampleAnimation(root, 0.0f);
    EXPECT_LT(hips.GetTransform().GetPosition().y, 0.2f);
    glm::vec3 up = spine.GetTransform().Up();
    EXPECT_NEAR(up.z, -1.0f, 0.05f);  // head toward -z, along the ground
    EXPECT_NEAR(hips.GetTransform().Forward().y, 1.0f, 0.05f);  // chest up
    clip.SampleAnimation(root, clip.GetLength());
    EXPECT_NEAR(hips.GetTransform().GetPosition().y, 0.95f, 1e-4f);
    EXPECT_NEAR(spine.GetTransform().Up().y, 1.0f, 1e-4f);
}

}  // namespace
