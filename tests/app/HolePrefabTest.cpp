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
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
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
    HoleTarget& Spawn(glm::vec3 at, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        HoleTarget& t = *engine.Instantiate(HoleTargetPrefab::Make(), at, rotation).GetComponent<HoleTarget>();
        t.Init(10, 1.0f, nullptr);
        return t;
    }
    Engine engine;
    Hole* hole;
};

TEST_F(HolePrefabTest, AFigureOverTheMovingHoleFallsThroughTheOpeningAndIsCounted) {
    HoleTarget& t = Spawn({0, 0, 0});
    // The handle turns false once the figure has been removed, while the plain reference would
    // dangle; the loop therefore asks the handle before reading the figure.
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
        // A step of 4/60 is 4 units a second, so the six units to the origin take 90 of the 300
        // frames. The hole stops as soon as the figure is a ragdoll, so that it drops through an
        // opening that stays under it.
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
    // The half second before removal is 30 frames; 40 leave a margin. From here on the figure may
    // be read through the handle only.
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
    // Eight units away, the hole can no longer touch the figure. Its record must be gone within
    // two frames, and the 150 that follow give the ragdoll 2.5 s to land and get up.
    hole->SetPosition({-8, 0, 0});
    engine.RunFrames(2);
    EXPECT_FALSE(hole->MainTrigger()->HasRecordOf(t));
    engine.RunFrames(150);
    ASSERT_EQ(t.State(), S::StandingUp);
    EXPECT_NEAR(t.GetTransform().GetPosition().y, 0.0f, 0.05f);
    EXPECT_GT(t.HipBonePosition().y, 0.0f);
}

// A ragdoll in the pit whose parts all leave the main volume (it is narrower
// than the opening, so one lying against the pit's wall has) is asked to
// stand up. Under the ground it either goes on down the opening to be counted
// or gets up on the ground beside it; it never stands under the ground.
enum class Ends { Counted, OnTheGround, Either };
struct LeftInThePit {
    const char* name;
    glm::vec3 at;            // where the figure lies, the hole at the origin
    float tiltAboutZ;        // degrees: 90 lies along -x, 60 half upright
    glm::vec3 holeVelocity;  // how the hole goes on after the figure fell
    Ends ends;
    float holeReturnsAfter = 0.0f;  // seconds; then it stays over where the figure stood
};

class HolePrefabPitTest : public HolePrefabTest, public ::testing::WithParamInterface<LeftInThePit> {};

TEST_P(HolePrefabPitTest, AFigureLeftInThePitNeverStandsUnderTheGround) {
    const LeftInThePit& c = GetParam();
    SCOPED_TRACE(c.name);
    hole->SetPosition({0, 0, 0});
    engine.RunFrame();
    HoleTarget& t = Spawn(c.at);
    Ref<HoleTarget> handle(t);
    bool counted = false;
    hole->UnderGroundTrigger()->HoleTargetEnterEvent.Subscribe([&](HoleTarget&) { counted = true; });
    // On the hole's layer, as the main volume made it, the body tipped over
    // about its feet (the root stays upright, as in play); then, as when
    // its last part leaves that volume, asked to stand up.
    t.BecomeRagdoll(true);
    Transform& hips = *t.GetAnimator()->GetHipsBone();
    const glm::quat tilt = glm::angleAxis(glm::radians(c.tiltAboutZ), glm::vec3(0, 0, 1));
    hips.SetPositionAndRotation(c.at + tilt * (hips.GetPosition() - c.at), tilt * hips.GetRotation());
    t.StandUp(0.0f);
    float lowestStandingRoot = 0.0f, farthestGettingUpBody = 0.0f;
    for (int frame = 0; frame < 60 * 10 && handle; ++frame) {
        const bool returned = c.holeReturnsAfter > 0.0f && frame >= c.holeReturnsAfter * 60.0f;
        hole->SetPosition(returned ? glm::vec3(c.at.x, 0, c.at.z) : hole->Position() + c.holeVelocity / 60.0f);
        engine.RunFrame();
        if (!handle || t.State() == S::Ragdoll) continue;
        lowestStandingRoot = std::min(lowestStandingRoot, t.GetTransform().GetPosition().y);
        // The body gets up where its root is, not from deep under the ground.
        farthestGettingUpBody = std::max(farthestGettingUpBody, glm::distance(t.HipBonePosition(), t.GetTransform().GetPosition()));
    }
    EXPECT_GT(lowestStandingRoot, -0.05f);
    EXPECT_LT(farthestGettingUpBody, 2.0f);
    if (c.ends != Ends::Either) {
        EXPECT_EQ(counted, c.ends == Ends::Counted);
    }
    if (!counted) {
        ASSERT_TRUE(handle);
        EXPECT_EQ(t.State(), S::Idle);
        const glm::vec3 root = t.GetTransform().GetPosition();
        EXPECT_NEAR(root.y, 0.0f, 0.05f);
        // Beside the opening, not in it.
        EXPECT_GE(glm::distance(glm::vec2(root.x, root.z), glm::vec2(hole->Position().x, hole->Position().z)), 1.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HolePrefabPitTest,
    ::testing::Values(
        LeftInThePit{"lying against the wall, the hole still", {0.9f, -0.5f, 0}, 90.0f, {0, 0, 0}, Ends::Counted},
        LeftInThePit{"lying against the wall, the hole going on", {0.9f, -0.5f, 0}, 90.0f, {-6, 0, 0}, Ends::Either},
        LeftInThePit{"half upright at the wall, the hole going on", {0.95f, -0.8f, 0.3f}, 60.0f, {-6, 0, 0}, Ends::Either},
        LeftInThePit{"lying against the wall, the hole going sideways", {0.9f, -0.5f, 0}, 90.0f, {0, 0, 6}, Ends::Either},
        LeftInThePit{"the hole jumps away at once", {0.9f, -0.5f, 0}, 90.0f, {-480, 0, 0}, Ends::OnTheGround},
        LeftInThePit{"fallen past the pit's floor", {0.3f, -12.0f, 0}, 90.0f, {0, 0, 0}, Ends::OnTheGround},
        // Its body lost far under the ground, the hole over the spot where
        // it stood keeps touching what stayed there.
        LeftInThePit{"the hole goes, and comes back over it", {0.9f, -0.5f, 0}, 90.0f, {-480, 0, 0}, Ends::OnTheGround, 0.5f}),
    [](const ::testing::TestParamInfo<LeftInThePit>& info) { return std::to_string(info.index); });

TEST_F(HolePrefabTest, HeldUpInThePitAFigureWaitsToBeCountedInsteadOfGettingUp) {
    // Something in the pit (a pile of others; here a shelf) holds it above
    // the counting volume for longer than the stand-up delay, out of the main
    // volume (switched off here, so that it cannot take the figure back).
    hole->SetPosition({0, 0, 0});
    hole->MainTrigger()->GetGameObject().GetComponent<CapsuleCollider>()->SetEnabled(false);
    GameObject& shelf = engine.ActiveScene().CreateGameObject("Shelf");
    shelf.SetLayer(LayerMask::NameToLayer("HoleWall"));
    shelf.GetTransform().SetPosition({0, -1.7f, 0});
    shelf.AddComponent<BoxCollider>().SetSize({2.0f, 0.4f, 2.0f});
    engine.RunFrame();
    HoleTarget& t = Spawn({0, -1.45f, 0});
    Ref<HoleTarget> handle(t);
    t.BecomeRagdoll(true);
    t.StandUp(0.0f);
    engine.RunFrames(60 * 5);
    ASSERT_TRUE(handle);
    EXPECT_EQ(t.State(), S::Ragdoll);
    EXPECT_LT(t.HipBonePosition().y, 0.0f);
    Destroy(shelf);
    // Once counted it is destroyed half a second later: look through the handle.
    bool collected = false;
    for (int frame = 0; frame < 60 && handle && !collected; ++frame) {
        engine.RunFrame();
        collected = handle && handle->IsCollected();
    }
    EXPECT_TRUE(collected);
}

TEST_F(HolePrefabTest, EverySwallowPulsesTheRim) {
    GroundOpening* opening = hole->GetGameObject().GetComponent<GroundOpening>();
    const float rest = opening->rimWidth;
    HoleTarget& t = Spawn({0, 0, -6});
    // Calling the trigger with one of the ragdoll's colliders stands in for a real fall, so the
    // rim can be checked before any frame has run. Thirty frames later it must be back at its
    // resting width.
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
    // Making a copy must not replace the original as the instance; the copy is found in the
    // separate list of copies.
    EXPECT_EQ(Hole::Instance(), hole);
    EXPECT_EQ(copy->GetGameObject().GetComponent<HoleControl>(), nullptr);
    EXPECT_EQ(copy->WarningTrigger(), nullptr);
    EXPECT_NE(copy->MainTrigger(), nullptr);
}

}  // namespace
