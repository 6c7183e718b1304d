// The main and underground volumes' bookkeeping, driven collider by collider.
#include <gtest/gtest.h>

#include "platform/physics/CapsuleCollider.h"
#include "game/targets/TinyTargetFixture.h"

using namespace platform;
using S = HoleTargetState;

namespace {

// Most cases call the volumes' handlers themselves, with the targets far from
// the volumes so that the physics step does not join in; the last one lets
// the physics deliver.
class HoleTriggersTest : public ::testing::Test {
protected:
    HoleTriggersTest() : engine(EngineConfig{.seed = 3}) {
        hole = tiny::MakeHole(engine);
        engine.RunFrames(60);
    }
    static Collider& Standing(HoleTarget& t) { return *t.GetGameObject().GetComponent<CapsuleCollider>(); }
    // Sixty frames make a second. Adding 0.5 rounds to the nearest frame, since a product such as
    // 1.9 * 60 may fall just under 114 and the cast would then drop one.
    void RunSeconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    Engine engine;
    tiny::HoleParts hole;
};

TEST_F(HoleTriggersTest, OneTouchMakesARagdollAllPartsInsideRideWithTheHole) {
    HoleTarget& t = tiny::Spawn(engine, {20.5f, 0, 0});
    hole.main->OnTriggerEnter(Standing(t));
    EXPECT_EQ(t.State(), S::Ragdoll);
    EXPECT_TRUE(hole.main->HasRecordOf(t));
    EXPECT_EQ(t.RagdollColliders()[0]->GetGameObject().GetLayer(), LayerMask::NameToLayer("TargetInHole"));
    // The standing trigger does not count; the parts do, all of them.
    hole.main->OnTriggerEnter(*t.RagdollColliders()[0]);
    // With two of the three parts in, the target still has no parent; the third completes the set
    // and hangs it on the hole.
    hole.main->OnTriggerEnter(*t.RagdollColliders()[1]);
    EXPECT_EQ(t.GetTransform().GetParent(), nullptr);
    hole.main->OnTriggerEnter(*t.RagdollColliders()[2]);
    EXPECT_EQ(t.GetTransform().GetParent(), &hole.hole->GetTransform());
    // 0.3 s is 18 frames, just past the 15 of the quarter second.
    RunSeconds(0.3f);
    EXPECT_EQ(t.GetTransform().GetParent(), nullptr);  // released after a quarter second
}

TEST_F(HoleTriggersTest, APartLeavingReleasesItAndTheLastOneOutLetsItStandUpTwoSecondsLater) {
    HoleTarget& t = tiny::Spawn(engine, {20.5f, 0, 0});
    hole.main->OnTriggerEnter(Standing(t));
    for (Collider* c : t.RagdollColliders()) hole.main->OnTriggerEnter(*c);
    ASSERT_NE(t.GetTransform().GetParent(), nullptr);
    hole.main->OnTriggerExit(*t.RagdollColliders()[0]);
    EXPECT_EQ(t.GetTransform().GetParent(), nullptr);
    // The standing capsule and three parts made four, and one part has left. The capsule is in
    // this count although it does not matter for the ride.
    EXPECT_EQ(hole.main->CollidersInside(t), 3);
    hole.main->OnTriggerExit(Standing(t));
    hole.main->OnTriggerExit(*t.RagdollColliders()[1]);
    hole.main->OnTriggerExit(*t.RagdollColliders()[2]);
    EXPECT_FALSE(hole.main->HasRecordOf(t));
    EXPECT_EQ(t.RagdollColliders()[0]->GetGameObject().GetLayer(), LayerMask::NameToLayer("Target"));
    // 1.9 s falls short of the two-second wait and the next 0.2 s passes it, so the two checks pin
    // the delay from both sides.
    RunSeconds(1.9f);
    EXPECT_EQ(t.State(), S::Ragdoll);
    RunSeconds(0.2f);
    EXPECT_EQ(t.State(), S::StandingUp);
}

TEST_F(HoleTriggersTest, ReenteringAfterLeavingMakesItARagdollAgainAndCancelsTheStandUp) {
    HoleTarget& t = tiny::Spawn(engine, {20.5f, 0, 0});
    hole.main->OnTriggerEnter(Standing(t));
    hole.main->OnTriggerExit(Standing(t));
    RunSeconds(1.0f);
    hole.main->OnTriggerEnter(*t.RagdollColliders()[1]);  // its body comes back in
    EXPECT_EQ(t.RagdollColliders()[0]->GetGameObject().GetLayer(), LayerMask::NameToLayer("TargetInHole"));
    // With the second already run this makes 2.5 s since the exit, past the two-second wait, so a
    // stand-up left pending would have shown by now.
    RunSeconds(1.5f);
    EXPECT_EQ(t.State(), S::Ragdoll);
}

TEST_F(HoleTriggersTest, ALyingFiguresStandingCapsuleDoesNotCountWhereItsBodyIsNot) {
    // Thrown far by a blast, it lies away from where it stood; the hole comes
    // to that place: only its body would touch it.
    HoleTarget& t = tiny::Spawn(engine, {20.5f, 0, 0});
    // It becomes a ragdoll without the main volume, so there is no record yet, and the capsule's
    // entry below must not open one; otherwise the layer would change and the stand-up would be
    // cancelled.
    t.BecomeRagdoll(false);
    t.StandUp(1.5f);
    hole.main->OnTriggerEnter(Standing(t));
    EXPECT_FALSE(hole.main->HasRecordOf(t));
    EXPECT_EQ(t.RagdollColliders()[0]->GetGameObject().GetLayer(), LayerMask::NameToLayer("Target"));
    RunSeconds(3.6f);
    EXPECT_EQ(t.State(), S::StandingUp);  // its stand-up went on
}

TEST_F(HoleTriggersTest, ARecordGoesWithItsTargetAndANewTargetIsSwallowedAfresh) {
    HoleTarget& a = tiny::Spawn(engine, {20.5f, 0, 0});
    hole.main->OnTriggerEnter(Standing(a));
    hole.main->OnTriggerEnter(*a.RagdollColliders()[0]);
    ASSERT_EQ(hole.main->RecordsCount(), 1);
    Destroy(a.GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(hole.main->RecordsCount(), 0);
    // The new target may be given the memory of the destroyed one. A record left behind could then
    // be taken for its own, and the count below would not be 1.
    HoleTarget& b = tiny::Spawn(engine, {20.5f, 0, 0});
    hole.main->OnTriggerEnter(Standing(b));
    EXPECT_EQ(b.State(), S::Ragdoll);
    EXPECT_EQ(hole.main->CollidersInside(b), 1);
}

TEST_F(HoleTriggersTest, StandingUpForgetsTheRecordAndCollectedTargetsAreNotAskedToStand) {
    HoleTarget& t = tiny::Spawn(engine, {20.5f, 0, 0});
    hole.main->OnTriggerEnter(Standing(t));
    // No frame runs before the check: the record has to go within this call.
    t.StandUp(0.0f);
    EXPECT_FALSE(hole.main->HasRecordOf(t));

    HoleTarget& c = tiny::Spawn(engine, {19.5f, 0, 0});
    hole.main->OnTriggerEnter(Standing(c));
    c.MarkAsCollected();
    // Its only counted collider leaves, which for an uncollected target would start the two-second
    // wait; 2.5 s later it must still be a ragdoll.
    hole.main->OnTriggerExit(Standing(c));
    RunSeconds(2.5f);
    EXPECT_EQ(c.State(), S::Ragdoll);
}

TEST_F(HoleTriggersTest, WithTheMagnetOnATouchedTargetIsPulled) {
    hole.hole->ActivateMagnet();
    EXPECT_TRUE(hole.main->IsMagnetActivated());
    HoleTarget& t = tiny::Spawn(engine, {22.5f, 0, 0});
    hole.main->OnTriggerEnter(Standing(t));
    EXPECT_TRUE(t.IsBeingPulled());
    hole.hole->DeactivateMagnet();
    EXPECT_FALSE(hole.main->IsMagnetActivated());
    // The main volume's scale enters HoleRealSize, so one left over from the magnet would falsify
    // the hole's measured size.
    EXPECT_EQ(hole.main->GetTransform().GetLocalScale(), glm::vec3(1.0f));
}

TEST_F(HoleTriggersTest, RealSizeIsTheRadiusDividedByTheWorldScale) {
    EXPECT_FLOAT_EQ(hole.hole->HoleRealSize(), 1.0f);
    hole.hole->GetTransform().SetLocalScale(glm::vec3(2.0f));
    EXPECT_FLOAT_EQ(hole.hole->HoleRealSize(), 0.5f);
    hole.main->GetTransform().SetLocalScale(glm::vec3(1.5f));
    // Both scales multiply: 1 / (2 * 1.5) = 1/3.
    EXPECT_FLOAT_EQ(hole.hole->HoleRealSize(), 1.0f / 3.0f);
}

TEST_F(HoleTriggersTest, TheUndergroundVolumeCountsATargetOnceAndRemovesItHalfASecondLater) {
    HoleTarget& t = tiny::Spawn(engine, {20, -2, 0}, 30);
    int raised = 0;
    hole.under->HoleTargetEnterEvent.Subscribe([&](HoleTarget& entered) {
        EXPECT_EQ(&entered, &t);
        ++raised;
    });
    // Taken while the target lives, because the reference t must not be used once the target is
    // removed; the handle turns false instead.
    Ref<HoleTarget> handle(t);
    hole.under->OnTriggerEnter(*t.RagdollColliders()[0]);
    hole.under->OnTriggerEnter(*t.RagdollColliders()[1]);  // same step, second part
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(t.IsCollected());
    EXPECT_EQ(t.RagdollColliders()[2]->GetGameObject().GetLayer(), LayerMask::NameToLayer("Collected"));
    RunSeconds(0.4f);
    EXPECT_TRUE(handle);
    RunSeconds(0.2f);
    EXPECT_FALSE(handle);
}

TEST_F(HoleTriggersTest, TheWarningVolumeScaresOnlyTheTargetsOwnRoot) {
    HoleTarget& t = tiny::Spawn(engine, {22.0f, 0, 0});
    t.BecomeRagdoll(false);
    t.StandUp(0.0f);
    // The stay of a ragdoll part does not start a flight; the standing capsule of the second
    // target does.
    hole.warning->OnTriggerStay(*t.RagdollColliders()[0]);
    EXPECT_FALSE(t.IsFleeing());
    HoleTarget& u = tiny::Spawn(engine, {18.0f, 0, 0});
    hole.warning->OnTriggerStay(Standing(u));
    EXPECT_TRUE(u.IsFleeing());
}

TEST_F(HoleTriggersTest, TheRealPhysicsStepDeliversTheTouchAndTheFlight) {
    // The main volume's radius is 1: 0.8 lies inside it, 2.5 is near enough only for the warning,
    // and 8 is out of reach of both.
    HoleTarget& inside = tiny::Spawn(engine, {0.8f, 0, 0});
    HoleTarget& near = tiny::Spawn(engine, {2.5f, 0, 0});
    HoleTarget& away = tiny::Spawn(engine, {8.0f, 0, 0});
    engine.RunFrames(3);
    EXPECT_EQ(inside.State(), S::Ragdoll);
    EXPECT_EQ(near.State(), S::Running);
    EXPECT_EQ(away.State(), S::Idle);
}

}  // namespace
