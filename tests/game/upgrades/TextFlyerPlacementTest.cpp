// Flyers raised in the same moment stay readable: none prints over another.
#include "game/upgrades/TextFlyer.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/render/TextMesh.h"

using namespace platform;

namespace {

// Each call returns a recipe, not an object. The text is added before the flyer because Configure
// takes its address, so both live on the same root.
Prefab FlyerTemplate() {
    return {"TextFlyer", [](GameObject& root) {
                auto& text = root.AddComponent<TextMesh>();
                text.fontSize = 0.8f;
                root.AddComponent<TextFlyer>().Configure({&text, 1.5f, 0.8f});
            }};
}

TEST(TextFlyerPlacement, FlyersRaisedTogetherNeverOverlapAndEachSwallowKeepsItsOwn) {
    Engine engine;
    GameObject& cam = engine.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().fieldOfView = 55.0f;
    cam.GetTransform().SetPosition({0, 12.3f, -8.3f});
    // Pitched 50 degrees down from 12.3 up, the view line meets the ground near z = 2 (12.3 / tan
    // 50° is about 10.3, less 8.3), which keeps the raised spots in view.
    cam.GetTransform().SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)));
    engine.RunFrame();

    std::vector<TextFlyer*> flyers;
    auto raise = [&](const std::string& text, glm::vec3 at) {
        GameObject& go = Instantiate(FlyerTemplate(), at, glm::quat(1, 0, 0, 0));
        TextFlyer* f = go.GetComponent<TextFlyer>();
        f->Init(text);
        flyers.push_back(f);
    };
    // Starting j at i + 1 takes each pair once: 3 pairs for three flyers, 10 for five. A failed
    // ASSERT leaves just this lambda, before the empty value could be dereferenced.
    auto expectApart = [&] {
        for (std::size_t i = 0; i < flyers.size(); ++i)
            for (std::size_t j = i + 1; j < flyers.size(); ++j) {
                const auto a = flyers[i]->OnScreen(), b = flyers[j]->OnScreen();
                ASSERT_TRUE(a && b);
                EXPECT_FALSE(a->Overlaps(*b)) << "flyers " << i << " and " << j;
            }
    };
    // Three in one frame on one spot, then two more beside them while the first rise.
    for (int i = 0; i < 3; ++i) raise("+1", {0, 0.5f, 0});
    expectApart();
    for (int i = 0; i < 10; ++i) engine.RunFrame();
    raise("+12", {0.2f, 0.5f, 0.1f});
    raise("+1", {-0.1f, 0.5f, 0});
    expectApart();
    // The count is static and spans all flyers, so merging or dropping one to avoid an overlap
    // would show here as fewer than 3 + 2.
    EXPECT_EQ(TextFlyer::LiveCount(), 5) << "one flyer per swallow";
}

}  // namespace
