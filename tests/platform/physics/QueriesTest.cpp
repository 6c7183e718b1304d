// Ray casts, line casts, sphere sweeps and overlaps, with layer masks.
#include "PhysicsFixture.h"
#include "platform/physics/Physics.h"

namespace physics_test {
namespace {

// The scene for each query: ground with its top at y = 0 and a unit crate spanning y = 2.5 to 3.5.
// No test here runs a physics step, so the queries must find colliders as soon as they are added.
class QueriesTest : public PhysicsFixture {
protected:
    void SetUp() override {
        // Must come first: it loads the layers and creates the engine that the lines below use.
        PhysicsFixture::SetUp();
        Ground();
        // Without a body the crate does not fall, so the heights in the tests hold.
        crate = &Box("Crate", {0, 3, 0}, "Target", /*withBody*/ false);
        ground = LayerMask::GetMask({"Ground"});
        targets = LayerMask::GetMask({"Target", "TargetInHole"});
    }
    GameObject* crate = nullptr;
    std::uint32_t ground = 0, targets = 0;  // once the layers are loaded
};

TEST_F(QueriesTest, RaycastTakesTheClosestHitOnTheMaskedLayers) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Crate");
    // From y = 10 down to the crate's top at 3.5 is 6.5, which is also why the length of 6 below
    // finds nothing.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, Physics::Infinity, ground));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);

    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 6.0f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 1, 0}, hit));          // away from everything
}

TEST_F(QueriesTest, RayStartingInsideAColliderPassesThroughIt) {
    RaycastHit hit;
    // Starts at the crate's centre: neither the crate nor its far face may be reported, only the
    // ground below.
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Ground");
}

TEST_F(QueriesTest, LinecastStopsAtItsEnd) {
    RaycastHit hit;
    // Ends at y = 4, half a unit above the crate; the next line runs on to y = 2 and so crosses
    // its top.
    EXPECT_FALSE(Physics::Linecast({0, 10, 0}, {0, 4, 0}, hit));
    ASSERT_TRUE(Physics::Linecast({0, 10, 0}, {0, 2, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Crate");
}

TEST_F(QueriesTest, TriggersAreSeenUnlessTheQueryIgnoresThem) {
    Box("Zone", {5, 3, 0}, "Target", false, false, /*trigger*/ true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit, 20.0f, targets));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Zone");
    // The mask matters for this result: the ray is long enough to reach the ground, which would
    // count as a hit without it.
    EXPECT_FALSE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit, 20.0f, targets, QueryTriggerInteraction::Ignore));
}

TEST_F(QueriesTest, QueriesSeeMovesAndDisabledCollidersAtOnce) {
    RaycastHit hit;
    // The query follows directly, with no step in between to carry the new position over.
    crate->GetTransform().SetPosition({20, 3, 0});
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, hit, 20.0f, targets));
    crate->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, hit, 20.0f, targets));
}

// A blast's sweep: up from the ground over its radius.
TEST_F(QueriesTest, SphereSweepFindsEveryColliderMetIncludingThoseInsideAtTheStart) {
    crate->GetTransform().SetPosition({0, 2.2f, 0});                 // met on the way up
    Box("AtStart", {0.5f, 0.5f, 0}, "TargetInHole", false);         // inside at the start
    Box("TooHigh", {0, 4.5f, 0}, "Target", false);                  // beyond the sweep
    Box("Aside", {1.8f, 1.0f, 0}, "Target", false);                 // 1.3 from the axis
    Box("OtherLayer", {0, 0.5f, 0.5f}, "Ground", false);            // masked out
    auto hits = Physics::SphereCastAll({0, 0, 0}, 1.0f, {0, 1, 0}, 1.0f, targets);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->GetGameObject().GetName(), "AtStart");
    EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].collider->GetGameObject().GetName(), "Crate");
    EXPECT_NEAR(hits[1].distance, 0.7f, 0.05f);

    // The list form gives the same, whatever the list held before.
    std::vector<RaycastHit> kept(5, hits[1]);
    Physics::SphereCastAll(kept, {0, 0, 0}, 1.0f, {0, 1, 0}, 1.0f, targets);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].collider, hits[0].collider);
    EXPECT_EQ(kept[1].collider, hits[1].collider);
    Physics::SphereCastAll(kept, {0, 0, 0}, 0.0f, {0, 1, 0}, 1.0f, targets);  // no sphere: nothing
    EXPECT_TRUE(kept.empty());
}

TEST_F(QueriesTest, OverlapSphereWithMask) {
    // The sphere spans y = 2.4 to 2.8, so it overlaps the crate and stays well clear of the
    // ground.
    auto all = Physics::OverlapSphere({0, 2.6f, 0}, 0.2f);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->GetGameObject().GetName(), "Crate");
    EXPECT_TRUE(Physics::OverlapSphere({0, 2.6f, 0}, 0.2f, ground).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 0.0f, 0}, 0.5f, ground).size(), 1u);
}

// A query brings only the layers it asks about up to date; a collider that
// changed layer is then found under its new one.
TEST_F(QueriesTest, AQuerySeesAMoveOnItsLayersAlsoAfterALayerChange) {
    for (const bool dynamic : {false, true}) {
        SCOPED_TRACE(dynamic ? "a dynamic body" : "a static collider");
        const float x = dynamic ? 12.0f : 8.0f;
        GameObject& lift = Box("Lift", {-5, 3, 0}, "Target", /*withBody*/ dynamic);
        if (dynamic) lift.GetComponent<Rigidbody>()->SetUseGravity(false);
        Step();
        lift.SetLayer(LayerMask::NameToLayer("Ground"));
        lift.GetTransform().SetPosition({x, 3, 0});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit, Physics::Infinity, ground));
        EXPECT_EQ(hit.collider, lift.GetComponent<Collider>());
        EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    }
}

// A still kinematic body sleeps after the deactivation time in steps; the
// queries made between steps do not hurry it.
TEST_F(QueriesTest, QueriesBetweenStepsDoNotPutAKinematicBodyToSleep) {
    GameObject& pusher = Box("Pusher", {-5, 0.5f, 0}, "Target", /*withBody*/ true, /*kinematic*/ true);
    pusher.GetTransform().SetPosition({-6, 0.5f, 0});
    Step();
    RaycastHit hit;
    for (int i = 0; i < 1000; ++i) Physics::Raycast({-6, 10, 0}, {0, -1, 0}, hit, Physics::Infinity, targets);
    Step();
    EXPECT_FALSE(pusher.GetComponent<Rigidbody>()->IsSleeping());
    StepSeconds(3.0f);
    EXPECT_TRUE(pusher.GetComponent<Rigidbody>()->IsSleeping());
}

}  // namespace
}  // namespace physics_test
