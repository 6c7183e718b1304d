/*
 * Tests a group of score counters and the coins that fly to them, on a real engine stepped at 60
 * frames a second. The fixture builds the counters under one root, the group that looks them up by
 * type, and a camera with its projector. The pulse tests go in through SetScoreText and read the
 * text's scale back after a set number of frames, so each frame count marks a moment in the pulse.
 * The collector tests add a coin after the build, call Collect and follow the object through a
 * Ref, because it is destroyed during the test.
 */
#include <gtest/gtest.h>

#include "game/hud/CameraProjector.h"
#include "game/hud/CollectibleHUDCollector.h"
#include "game/hud/ScoreGroupUIController.h"
#include "game/hud/ScoreUIController.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

using namespace platform;

namespace {

// Two coin counters and a gem counter in a group, a camera and its projector.
struct Counters {
    Counters() {
        engine.BeginBuild();
        camera = &engine.CreateGameObject("Camera").AddComponent<Camera>();
        engine.CreateGameObject("Projector").AddComponent<CameraProjector>().SetCamera(camera);
        Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
        RectTransform& root = UIFactory::CreateRect(canvas.GetTransform(), "Scores", {0.5f, 0.5f}, {0, 0}, {0, 0});
        root.SetStretched();
        // The gem comes first, so the first coin counter has index 1, not 0. The second coin
        // counter, index 2, is there to show that a lookup by type stops at the first match.
        const ScoreType types[] = {ScoreType::Gem, ScoreType::Coin, ScoreType::Coin};
        for (int i = 0; i < 3; ++i) {
            RectTransform& icon = UIFactory::CreateRect(root.GetTransform(), "Icon", {1, 1}, {-100, -100.0f - 100 * i}, {60, 60});
            Text& text = UIFactory::CreateText(root.GetTransform(), "Text", "0", {1, 1}, {-200, -100.0f - 100 * i}, {100, 60}, 40);
            auto& counter = text.GetGameObject().AddComponent<ScoreUIController>();
            counter.Configure(types[i], &icon, &text);
            counters.push_back(&counter);
            texts.push_back(&text);
            icons.push_back(&icon);
        }
        group = &root.GetGameObject().AddComponent<ScoreGroupUIController>();
        // Comes after the loop, with all three counters already under the root, so that lookups by
        // type have something to find.
        group->CollectScoreUIs();
        engine.EndBuild();
    }
    // The default newScale of zero makes the coin shrink away to nothing as it flies.
    CollectibleHUDCollector& Coin(glm::vec3 at, glm::vec3 newScale = glm::vec3(0.0f)) {
        GameObject& go = engine.CreateGameObject("Coin");
        go.GetTransform().SetPosition(at);
        auto& collider = go.AddComponent<SphereCollider>();
        auto& coin = go.AddComponent<CollectibleHUDCollector>();
        coin.Configure(ScoreType::Coin, &collider, newScale);
        return coin;
    }
    float TextScale(int i) const { return texts[i]->GetTransform().GetLocalScale().x; }

    Engine engine;
    Camera* camera = nullptr;
    ScoreGroupUIController* group = nullptr;
    std::vector<ScoreUIController*> counters;
    std::vector<Text*> texts;
    std::vector<RectTransform*> icons;
};

}  // namespace

TEST(ScoreGroupUIController, TheFirstCounterOfATypeChangesAndPulses) {
    Counters c;
    c.group->SetScoreText(ScoreType::Coin, "12");
    EXPECT_EQ(c.texts[1]->GetText(), "12");
    EXPECT_EQ(c.texts[2]->GetText(), "0");
    EXPECT_EQ(c.texts[0]->GetText(), "0");
    c.group->SetScoreText(ScoreType::Heart, "3");  // no counter: nothing happens
    // The group hands out the icon's transform, not the text's; this is the place a collected coin
    // flies to.
    EXPECT_EQ(c.group->GetScoreTransform(ScoreType::Coin), c.icons[1]);
    EXPECT_EQ(c.group->GetScoreTransform(ScoreType::Wood), nullptr);

    c.engine.RunFrames(12);  // 0.2 s: at the top
    EXPECT_NEAR(c.TextScale(1), 1.25f, 0.01f);
    EXPECT_EQ(c.TextScale(2), 1.0f);
    // 25 frames since the change, one more than the 24 that make up the 0.4 s pulse, so the scale
    // has settled back at 1.
    c.engine.RunFrames(13);
    EXPECT_NEAR(c.TextScale(1), 1.0f, 1e-4f);
}

// A change 0.1 s into a pulse starts it over at scale 1; it ends 0.4 s after it.
TEST(ScoreGroupUIController, AChangeDuringAPulseRestartsIt) {
    Counters c;
    c.group->SetScoreText(ScoreType::Coin, "1");
    c.engine.RunFrames(6);
    EXPECT_GT(c.TextScale(1), 1.05f);
    c.group->SetScoreText(ScoreType::Coin, "2");
    // One frame into the new pulse the text is almost back at scale 1. Had the first pulse run on,
    // this would be its seventh frame, larger than the sixth, which was already above 1.05.
    c.engine.RunFrames(1);
    EXPECT_LT(c.TextScale(1), 1.05f);
    // 1 + 11 = 12 frames after the second change, which is again the 0.2 s peak. A pulse still
    // timed from the first change would be at frame 18 and shrinking.
    c.engine.RunFrames(11);
    EXPECT_NEAR(c.TextScale(1), 1.25f, 0.01f);
    c.engine.RunFrames(13);
    EXPECT_NEAR(c.TextScale(1), 1.0f, 1e-4f);
}

TEST(CollectibleHUDCollector, FliesToItsIconWhileTheCameraMovesAndFinishesOnce) {
    Counters c;
    CollectibleHUDCollector& coin = c.Coin({0, 0, 8});
    // Turns false once the object is destroyed. The plain `coin` reference must not be used after
    // that point.
    Ref<GameObject> object(coin.GetGameObject());
    auto* collider = coin.GetGameObject().GetComponent<SphereCollider>();
    int finished = 0;
    coin.CollectedFinishedEvent.Subscribe([&] { ++finished; });
    coin.Collect();
    EXPECT_FALSE(collider->IsEnabled());
    c.engine.RunFrames(10);
    coin.Collect();  // while it flies: ignored
    // The camera slides 0.2 units a frame, up to x = 3.6, so a coin aimed at the place where the
    // icon was at the start would miss it. With the 10 frames before, 29 have passed when the loop
    // ends.
    for (int i = 0; i < 19; ++i) {
        c.camera->GetTransform().SetPosition({0.2f * i, 0, 0});
        c.engine.RunFrame();
    }
    ASSERT_TRUE(object);
    // Near the end it sits under the icon, one unit in front of the moved camera.
    const glm::vec3 screen = c.camera->WorldToScreenPoint(object->GetTransform().GetPosition());
    const glm::vec2 icon = c.icons[1]->GetScreenPosition();
    EXPECT_NEAR(screen.x, icon.x, 2.0f);
    EXPECT_NEAR(screen.y, icon.y, 2.0f);
    EXPECT_NEAR(screen.z, 1.0f, 0.01f);
    EXPECT_LT(object->GetTransform().GetLocalScale().x, 0.01f);
    // 34 frames in all: the flight has ended and the object is gone. A count of 1 also shows that
    // the second Collect did not start another flight.
    c.engine.RunFrames(5);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(object);
}

TEST(CollectibleHUDCollector, WithoutACounterOfItsTypeItIsRemoved) {
    Counters c;
    CollectibleHUDCollector& coin = c.Coin({0, 0, 8});
    // Overrides the type given in Configure; no counter in the group shows hearts.
    coin.type = ScoreType::Heart;
    Ref<GameObject> object(coin.GetGameObject());
    int finished = 0;
    coin.CollectedFinishedEvent.Subscribe([&] { ++finished; });
    coin.Collect();
    c.engine.RunFrame();
    EXPECT_FALSE(object);
    EXPECT_EQ(finished, 0);
}
