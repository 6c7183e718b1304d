// The target's state machine on a figure without the mannequin: fleeing,
// shock, blasts, the stand-up delay, layers and visibility, and the delayed
// work that must die with the target.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "game/flow/LevelData.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/tween/TweenSystem.h"
#include "platform/physics/ConstantForce.h"
#include "game/targets/TinyTargetFixture.h"

using namespace platform;
using S = HoleTargetState;

namespace {

class HoleTargetTest : public ::testing::Test {
protected:
    HoleTargetTest() : engine(EngineConfig{.seed = 7}) {
        hole = tiny::MakeHole(engine, {0, 0, 0});
        // Here the hole is only a place to flee from and be pulled to.
        for (Collider* c : hole.hole->GetGameObject().GetComponentsInChildren<Collider>()) c->SetEnabled(false);
        // Past the start-up hold (the last stand-up counts from time 0).
        engine.RunFrames(60);
    }
    void RunSeconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    HoleTarget& Far(glm::vec3 at) { return tiny::Spawn(engine, at); }

    Engine engine;
    tiny::HoleParts hole;
};

TEST_F(HoleTargetTest, FleesStraightAwayFromTheHoleForTwoSecondsThenIdles) {
    HoleTarget& t = Far({10, 0, 0});
    t.RunFromHole();
    EXPECT_EQ(t.State(), S::Running);
    RunSeconds(1.0f);
    EXPECT_EQ(t.State(), S::Running);
    EXPECT_NEAR(t.GetTransform().GetPosition().x, 10.0f + 1.5f, 0.1f);
    EXPECT_NEAR(t.GetTransform().GetPosition().z, 0.0f, 1e-4f);
    // It turned to face its way.
    EXPECT_GT(glm::dot(t.GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.99f);
    RunSeconds(1.1f);
    EXPECT_EQ(t.State(), S::Idle);
    EXPECT_FALSE(t.IsFleeing());
    EXPECT_NEAR(t.GetTransform().GetPosition().x, 13.0f, 0.1f);
}

TEST_F(HoleTargetTest, AFleeingStepIsScaledByTheTargetsSize) {
    HoleTarget& t = tiny::Spawn(engine, {0, 0, 10}, 10, 2.0f);
    t.RunFromHole();
    RunSeconds(1.0f);
    EXPECT_NEAR(t.GetTransform().GetPosition().z, 13.0f, 0.1f);
}

TEST_F(HoleTargetTest, OnlyAnIdleTargetWithoutARunStartsFleeing) {
    HoleTarget& t = Far({10, 0, 0});
    t.BecomeRagdoll(false);
    t.RunFromHole();
    EXPECT_EQ(t.State(), S::Ragdoll);
    EXPECT_FALSE(t.IsFleeing());
}

TEST_F(HoleTargetTest, DirectlyOverTheHolesCentreItNeitherMovesNorTurnsToNaN) {
    HoleTarget& t = Far({0, 0, 0});
    t.GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    const glm::quat before = t.GetTransform().GetRotation();
    t.RunFromHole();
    RunSeconds(0.5f);
    const glm::vec3 p = t.GetTransform().GetPosition();
    const glm::quat r = t.GetTransform().GetRotation();
    EXPECT_FALSE(glm::any(glm::isnan(p)));
    EXPECT_FALSE(std::isnan(r.w) || std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z));
    EXPECT_EQ(p, glm::vec3(0.0f));
    EXPECT_GT(std::abs(glm::dot(r, before)), 0.99999f);  // it kept its rotation
    EXPECT_EQ(HoleTarget::TurnToward(before, glm::vec3(0, 5, 0), 90.0f), before);
}

TEST_F(HoleTargetTest, HoldsStillForThreeQuartersOfASecondAfterStandingUpThenSteps) {
    HoleTarget& t = Far({10, 0, 0});
    t.OnStandUpOver();
    t.RunFromHole();
    EXPECT_EQ(t.State(), S::Running);
    RunSeconds(0.7f);
    EXPECT_EQ(t.GetTransform().GetPosition().x, 10.0f);
    RunSeconds(0.2f);
    EXPECT_GT(t.GetTransform().GetPosition().x, 10.0f);
}

TEST_F(HoleTargetTest, AStepOverTheGridBorderIsDroppedWhole) {
    // One target at the origin: borders are [-4, 4] on both axes.
    GameObject& gridObject = engine.CreateGameObject("Grid");
    HoleTargetsGrid& grid = gridObject.AddComponent<HoleTargetsGrid>();
    LevelData level;
    level.targetTemplates = {tiny::TargetPrefab()};
    level.targtsParameters = {HoleTargetParameters{10, 1.0f, 1, {nullptr}}};
    level.gridElementSize = 2.0f;
    grid.Generate(level);
    ASSERT_EQ(grid.Targets().size(), 1u);
    HoleTarget& t = *grid.Targets()[0];
    hole.hole->SetPosition({-1.0f, 0, -0.5f});  // it flees toward +x and a little +z
    for (int run = 0; run < 4; ++run) {
        t.RunFromHole();
        RunSeconds(2.1f);
    }
    const glm::vec3 p = t.GetTransform().GetPosition();
    EXPECT_LE(p.x, 4.0f);
    EXPECT_LE(p.z, 4.0f);
    // It stopped at the border rather than sliding along it.
    EXPECT_GT(p.x, 4.0f - 1.5f / 60.0f);
    EXPECT_LT(p.z, 2.5f);
}

TEST_F(HoleTargetTest, AFleeingTargetSlidesAlongAPropOrStopsAtIt) {
    const int prop = LayerMask::NameToLayer("Prop");
    if (prop < 0) GTEST_SKIP() << "the project has no Prop layer";
    // A wall of scenery across +x at x = 11 .. 12, and a post straight ahead in +z.
    GameObject& wall = engine.CreateGameObject("Wall");
    wall.SetLayer(prop);
    wall.GetTransform().SetPosition({11.5f, 1.0f, 0.0f});
    wall.AddComponent<BoxCollider>().SetSize({1.0f, 2.0f, 40.0f});
    GameObject& post = engine.CreateGameObject("Post");
    post.SetLayer(prop);
    post.GetTransform().SetPosition({0.0f, 1.0f, 12.0f});
    post.AddComponent<BoxCollider>().SetSize({1.0f, 2.0f, 1.0f});

    HoleTarget& sliding = Far({10.0f, 0, 0});  // flees along (1, 0, 0.2): into the wall, then along it
    hole.hole->SetPosition({0.0f, 0, -2.0f});
    sliding.RunFromHole();
    HoleTarget& blocked = Far({0.0f, 0, 10.0f});  // flees straight at the post
    blocked.RunFromHole();
    RunSeconds(2.1f);
    const glm::vec3 s = sliding.GetTransform().GetPosition();
    EXPECT_LE(s.x + 0.3f, 11.0f);  // its front never entered the wall
    EXPECT_GT(s.x, 10.5f);
    EXPECT_GT(s.z, 0.5f);  // it went on along the wall
    const glm::vec3 b = blocked.GetTransform().GetPosition();
    EXPECT_LE(b.z + 0.3f, 11.5f);
    EXPECT_GT(b.z, 11.0f);
    EXPECT_NEAR(b.x, 0.0f, 1e-3f);
}

TEST_F(HoleTargetTest, ShockLastsTwoToThreeSecondsAndOnlyFromIdleOrRunning) {
    HoleTarget& idle = Far({10, 0, 0});
    HoleTarget& running = Far({-10, 0, 0});
    HoleTarget& lying = Far({0, 0, 10});
    running.RunFromHole();
    lying.BecomeRagdoll(false);
    for (HoleTarget* t : {&idle, &running, &lying}) t->GetIntoShockByLightning();
    EXPECT_EQ(idle.State(), S::Shocked);
    EXPECT_EQ(running.State(), S::Shocked);
    EXPECT_EQ(lying.State(), S::Ragdoll);
    const float x = running.GetTransform().GetPosition().x;
    RunSeconds(1.9f);
    EXPECT_EQ(idle.State(), S::Shocked);
    EXPECT_FALSE(running.IsFleeing());
    EXPECT_EQ(running.GetTransform().GetPosition().x, x);  // the run ended at its next check
    RunSeconds(1.2f);
    EXPECT_EQ(idle.State(), S::Idle);
    EXPECT_EQ(running.State(), S::Idle);
}

TEST_F(HoleTargetTest, AShockedTargetKnockedOverStaysDownWhenTheShockTimerEnds) {
    HoleTarget& t = Far({10, 0, 0});
    t.GetIntoShockByLightning();
    t.BecomeRagdoll(false);
    EXPECT_EQ(t.State(), S::Ragdoll);
    RunSeconds(3.1f);
    EXPECT_EQ(t.State(), S::Ragdoll);
}

TEST_F(HoleTargetTest, StandingUpStartsTwoSecondsPlusTheExtraDelayAfterTheLastKnock) {
    HoleTarget& t = Far({10, 0, 0});
    t.BecomeRagdoll(false);
    t.StandUp(1.5f);
    RunSeconds(2.0f);
    EXPECT_EQ(t.State(), S::Ragdoll);
    t.BecomeRagdoll(false);  // knocked again: the pending stand-up is cancelled...
    t.StandUp(1.5f);         // ...and counts again from here
    RunSeconds(3.4f);
    EXPECT_EQ(t.State(), S::Ragdoll);
    RunSeconds(0.2f);
    EXPECT_EQ(t.State(), S::StandingUp);
}

TEST_F(HoleTargetTest, OnlyOneBlastASecondKnocksATargetOver) {
    RunSeconds(0.5f);  // the first second of the run counts as just after a blast
    HoleTarget& t = Far({10, 0, 0});
    t.ApplyExplosionForce({12, 0, 0}, 5.0f);
    EXPECT_EQ(t.State(), S::Ragdoll);
    RunSeconds(0.5f);
    t.ApplyExplosionForce({12, 0, 0}, 5.0f);  // ignored: it would restart the delay
    RunSeconds(3.1f);                         // 3.6 s after the first
    EXPECT_EQ(t.State(), S::StandingUp);
}

TEST_F(HoleTargetTest, TheHolesLayerAndOneDownwardPushHoweverOftenItFalls) {
    HoleTarget& t = Far({10, 0, 0});
    t.BecomeRagdoll(false);
    t.StandUp(0.0f);
    t.BecomeRagdoll(true);
    const int inHole = LayerMask::NameToLayer("TargetInHole");
    for (Collider* c : t.RagdollColliders()) {
        EXPECT_EQ(c->GetGameObject().GetLayer(), inHole);
        EXPECT_TRUE(c->IsEnabled());
    }
    const auto pushes = t.MainRigidBody()->GetGameObject().GetComponents<ConstantForce>();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_TRUE(pushes[0]->IsEnabled());
    EXPECT_TRUE(t.HasDownwardForce());
    RunSeconds(2.5f);
    EXPECT_EQ(t.State(), S::Ragdoll);  // the stand-up was cancelled
    EXPECT_FALSE(t.MainRigidBody()->IsKinematic());

    t.StandUp(0.0f);
    EXPECT_EQ(t.RagdollColliders()[0]->GetGameObject().GetLayer(), LayerMask::NameToLayer("Target"));
    t.MarkAsCollected();
    EXPECT_TRUE(t.IsCollected());
    EXPECT_EQ(t.RagdollColliders()[0]->GetGameObject().GetLayer(), LayerMask::NameToLayer("Collected"));
}

TEST_F(HoleTargetTest, StandingUpSwitchesTheRagdollAndThePushOff) {
    HoleTarget& t = Far({10, 0, 0});
    t.BecomeRagdoll(false);
    t.StandUp(0.0f);
    RunSeconds(2.1f);
    ASSERT_EQ(t.State(), S::StandingUp);
    EXPECT_TRUE(t.MainRigidBody()->IsKinematic());
    EXPECT_FALSE(t.RagdollColliders()[0]->IsEnabled());
    EXPECT_FALSE(t.HasDownwardForce());
    engine.RunFrame();
    // Kept for the next fall, switched off: it no longer pushes.
    const auto pushes = t.MainRigidBody()->GetGameObject().GetComponents<ConstantForce>();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_FALSE(pushes[0]->IsEnabled());
    t.OnStandUpOver();
    EXPECT_EQ(t.State(), S::Idle);
}

TEST_F(HoleTargetTest, HidingDeactivatesTheBodyButNotTheRoot) {
    HoleTarget& t = Far({10, 0, 0});
    t.MakeInvisible();
    EXPECT_FALSE(t.IsVisible());
    EXPECT_TRUE(t.GetGameObject().IsActiveInHierarchy());
    EXPECT_FALSE(t.GetTransform().GetChild(0)->GetGameObject().IsActiveSelf());
    t.MakeVisible();
    EXPECT_TRUE(t.IsVisible());
    EXPECT_TRUE(t.GetTransform().GetChild(0)->GetGameObject().IsActiveSelf());
}

TEST_F(HoleTargetTest, ThePullEndsWithinAboutHalfAUnitOfTheHole) {
    HoleTarget& near = Far({0.3f, -0.9f, 0.0f});  // main body 0.3 from the hole's centre
    HoleTarget& far = Far({3.0f, 0.0f, 0.0f});
    near.StartPullingToHole();
    far.StartPullingToHole();
    engine.RunFrame();
    EXPECT_FALSE(near.IsBeingPulled());
    EXPECT_TRUE(far.IsBeingPulled());
    far.StopPullingToHole();
    EXPECT_FALSE(far.IsBeingPulled());
}

TEST_F(HoleTargetTest, ThePullDrawsAFallingBodyIn) {
    HoleTarget& t = Far({3.0f, 0.0f, 0.0f});
    t.BecomeRagdoll(false);
    t.StartPullingToHole();
    RunSeconds(0.3f);
    EXPECT_LT(std::abs(t.CenterPosition().x), 3.0f - 0.5f);
}

// A level won and Next pressed at once destroys every target while its
// delayed work waits: none of it may run on a destroyed target.
TEST_F(HoleTargetTest, DelayedWorkDiesWithTheTarget) {
    HoleTarget& standing = Far({10, 0, 0});
    standing.BecomeRagdoll(false);
    standing.StandUp(0.0f);        // the stand-up delay
    HoleTarget& riding = Far({0, 0, 0});
    riding.BecomeRagdoll(true);
    riding.SetHoleAsParent();      // the release from the hole
    HoleTarget& shaking = Far({-10, 0, 0});
    shaking.GetIntoShockByLightning();  // the end of the shock
    for (HoleTarget* t : {&standing, &riding, &shaking}) Destroy(t->GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(FindFirstObjectOfType<HoleTarget>(), nullptr);
    RunSeconds(4.0f);  // under the sanitizer, a late call would be a use after free
    EXPECT_EQ(engine.GetOrAddSystem<platform::TweenSystem>().Manager().ActiveCount(), 0u);
}

}  // namespace
