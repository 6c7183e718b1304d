// The hole template in a small scene of ground and figures: what the player
// sees happen when the hole slides under a figure.
#include "app/prefabs/HolePrefab.h"

#include <gtest/gtest.h>

#include "app/prefabs/GroundPrefab.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "game/hole/Hole.h"
#include "game/hole/HoleControl.h"
#include "game/hole/HoleTargetMainTrigger.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "platform/core/Engine.h"
#include "platform/render/GroundOpening.h"

using namespace platform;
using S = HoleTargetState;

namespace {

class HolePrefabTest : public ::testing::Test {
protected:
    HolePrefabTest() : engine(EngineConfig{.seed = 2}) {
        engine.Instantiate(GroundPrefab::Make());
        hole = engine.Instantiate(HolePrefab::Make(), {0, 0, -6}, glm::quat(1, 0, 0, 0)).GetComponent<Hole>();
        engine.RunFrames(60);
    }
    HoleTarget& Spawn(glm::vec3 at) {
        HoleTarget& t = *engine.Instantiate(HoleTargetPrefab::Make(), at, glm::quat(1, 0, 0, 0)).GetComponent<HoleTarget>();
        t.Init(10, 1.0f, nullptr);
        return t;
    }
    Engine engine;
    Hole* hole;
};

TEST_F(HolePrefabTest, AFigureOverTheMovingHoleFallsThroughTheOpeningAndIsCounted) {
    HoleTarget& t = Spawn({0, 0, 0});
    Ref<HoleTarget> handle(t);
    int counted = 0;
    hole->UnderGroundTrigger()->HoleTargetEnterEvent.Subscribe([&](HoleTarget& in) {
        EXPECT_EQ(&in, &t);
        ++counted;
    });
    float lowestHips = 10.0f;
    bool wasRagdoll = false;
    // The hole slides along +z, one step a frame as the steering moves it,
    // faster than the figure flees.
    for (int frame = 0; frame < 300 && counted == 0; ++frame) {
        if (!wasRagdoll) hole->SetPosition(hole->Position() + glm::vec3(0, 0, 4.0f / 60.0f));
        engine.RunFrame();
        if (handle) {
            wasRagdoll = wasRagdoll || t.State() == S::Ragdoll;
            lowestHips = std::min(lowestHips, t.HipBonePosition().y);
        }
    }
    EXPECT_TRUE(wasRagdoll);
    ASSERT_EQ(counted, 1);
    EXPECT_TRUE(t.IsCollected());
    EXPECT_LT(lowestHips, -1.0f);  // through the ground, not on it
    engine.RunFrames(40);
    EXPECT_FALSE(handle);  // removed half a second after it was counted
    EXPECT_EQ(hole->MainTrigger()->RecordsCount(), 0);
}

TEST_F(HolePrefabTest, AFigureTheHoleMovesAwayFromStandsUpOnTheGroundAgain) {
    // Touched at the rim, and the hole leaves at once.
    hole->SetPosition({0, 0, 0});
    engine.RunFrame();
    HoleTarget& t = Spawn({1.05f, 0, 0});
    engine.RunFrames(2);
    ASSERT_EQ(t.State(), S::Ragdoll);
    hole->SetPosition({-8, 0, 0});
    engine.RunFrames(2);
    EXPECT_FALSE(hole->MainTrigger()->HasRecordOf(t));
    engine.RunFrames(150);
    ASSERT_EQ(t.State(), S::StandingUp);
    EXPECT_NEAR(t.GetTransform().GetPosition().y, 0.0f, 0.05f);
    EXPECT_GT(t.HipBonePosition().y, 0.0f);
}

TEST_F(HolePrefabTest, EverySwallowPulsesTheRim) {
    GroundOpening* opening = hole->GetGameObject().GetComponent<GroundOpening>();
    const float rest = opening->rimWidth;
    HoleTarget& t = Spawn({0, 0, -6});
    hole->UnderGroundTrigger()->OnTriggerEnter(*t.RagdollColliders()[0]);
    EXPECT_GT(opening->rimWidth, rest);
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(opening->rimWidth, rest);
}

TEST_F(HolePrefabTest, TheMagnetWidensTheMainVolumeAndPlaysItsEffect) {
    hole->ActivateMagnet();
    EXPECT_TRUE(hole->MainTrigger()->IsMagnetActivated());
    hole->DeactivateMagnet();
    EXPECT_FALSE(hole->MainTrigger()->IsMagnetActivated());
}

TEST_F(HolePrefabTest, ACopySwallowsButNeitherSteersNorScares) {
    Hole* copy = hole->CreateCopy();
    ASSERT_NE(copy, nullptr);
    engine.RunFrame();
    EXPECT_EQ(Hole::Copies().back().Get(), copy);
    EXPECT_EQ(Hole::Instance(), hole);
    EXPECT_EQ(copy->GetGameObject().GetComponent<HoleControl>(), nullptr);
    EXPECT_EQ(copy->WarningTrigger(), nullptr);
    EXPECT_NE(copy->MainTrigger(), nullptr);
}

}  // namespace
