// Forces, blasts, kinematic following, pose write-back and sleeping.
#include <algorithm>

#include <btBulletDynamicsCommon.h>
#include <glm/gtx/quaternion.hpp>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Physics.h"

namespace physics_test {
namespace {

class RigidbodyTest : public PhysicsFixture {
protected:
    // A 2 kg ball floating without gravity.
    Rigidbody& Floating(const std::string& name, glm::vec3 position) {
        GameObject& go = Make(name, position);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(2.0f);
        rb.SetUseGravity(false);
        rb.SetAngularDrag(0.0f);
        go.AddComponent<SphereCollider>().SetRadius(0.25f);
        return rb;
    }

    // A knee at height 4, `x` along: a 1 m lower part hung under a fixed upper
    // part, bending back (positive turns about x) up to 90 degrees, not forward.
    struct Knee {
        GameObject& lower;
        Rigidbody& body;
        CapsuleCollider& capsule;
        CharacterJoint& joint;
    };
    Knee MakeKnee(float x) {
        GameObject& upper = Make("Upper", {x, 5, 0});
        upper.AddComponent<Rigidbody>().SetKinematic(true);
        upper.AddComponent<CapsuleCollider>().SetHeight(1.0f);
        GameObject& lower = Make("Lower", {x, 4, 0});
        auto& rb = lower.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        auto& capsule = lower.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.2f);
        capsule.SetHeight(1.0f);
        capsule.SetCenter({0, -0.5f, 0});
        auto& joint = lower.AddComponent<CharacterJoint>();
        joint.SetConnectedBody(upper.GetComponent<Rigidbody>());
        joint.axis = {1, 0, 0};
        joint.lowTwistLimit = 0.0f;
        joint.highTwistLimit = 90.0f;
        joint.swing1Limit = joint.swing2Limit = 0.0f;
        joint.SetEnabled(false);  // the fields above take effect when it starts acting
        joint.SetEnabled(true);
        return {lower, rb, capsule, joint};
    }
};

TEST_F(RigidbodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one 0.02 s step, 10 units on 2 kg
    };
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i) bodies.push_back(&Floating("Ball", {float(i) * 5, 5, 0}));
    for (int i = 0; i < 4; ++i) bodies[i]->AddForce({10, 0, 0}, cases[i].mode);
    Step();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(bodies[i]->GetVelocity().x, cases[i].expectedSpeed, 1e-4f) << i;
    // Force and acceleration last one step only.
    Step();
    EXPECT_NEAR(bodies[0]->GetVelocity().x, 0.1f, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionFallsOffLinearlyOverItsRadius) {
    struct Case {
        float distance;
        float expectedSpeed;  // impulse 100 on 2 kg: 50 m/s at the centre
    };
    const Case cases[] = {{1.0f, 37.5f}, {2.0f, 25.0f}, {3.0f, 12.5f}, {4.5f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Rigidbody& rb = Floating("Ball", {c.distance, 5, 10 * c.distance});
        rb.AddExplosionForce(100.0f, {0, 5, 10 * c.distance}, 4.0f, 0.0f, ForceMode::Impulse);
        EXPECT_NEAR(rb.GetVelocity().x, c.expectedSpeed, 1e-3f);
        EXPECT_NEAR(rb.GetVelocity().y, 0.0f, 1e-4f);
    }
    // In force mode the same blast acts over one step.
    Rigidbody& rb = Floating("Ball", {2, 5, 100});
    rb.AddExplosionForce(100.0f, {0, 5, 100}, 4.0f);
    Step();
    EXPECT_NEAR(rb.GetVelocity().x, 25.0f * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, ConstantForcePushesEveryStep) {
    Rigidbody& rb = Floating("Ball", {0, 5, 0});
    rb.GetGameObject().AddComponent<ConstantForce>().force = {0, -10, 0};
    Step(5);
    EXPECT_NEAR(rb.GetVelocity().y, -5 * 10 * 0.02f / 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DynamicBodyFallsRestsAndSleepsWhereItLanded) {
    Ground();
    GameObject& crate = Box("Crate", {0, 2, 0});
    StepSeconds(4.0f);
    auto& rb = *crate.GetComponent<Rigidbody>();
    glm::vec3 rest = crate.GetTransform().GetPosition();
    EXPECT_NEAR(rest.y, 0.5f, 0.01f);
    EXPECT_TRUE(rb.IsSleeping());
    StepSeconds(1.0f);
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_EQ(crate.GetTransform().GetPosition(), rest);
}

TEST_F(RigidbodyTest, MovingADynamicBodysTransformTeleportsIt) {
    Rigidbody& rb = Floating("Ball", {0, 5, 0});
    rb.SetVelocity({1, 0, 0});
    Step();
    rb.GetTransform().SetPosition({10, 5, 0});
    Step();
    EXPECT_NEAR(rb.GetTransform().GetPosition().x, 10.02f, 1e-3f);
    EXPECT_NEAR(rb.GetVelocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushes) {
    Ground();
    GameObject& pusher = Box("Pusher", {-2, 0.5f, 0}, "Default", true, /*kinematic*/ true);
    GameObject& crate = Box("Crate", {0, 0.5f, 0});
    StepSeconds(0.5f);
    for (int i = 0; i < 60; ++i) {  // 1 m/s along +x for a second
        pusher.GetTransform().SetPosition({-2.0f + (i + 1) / 60.0f, 0.5f, 0});
        engine().RunFrame();
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Pusher");
    EXPECT_NEAR(pusher.GetTransform().GetPosition().x, -1.0f, 1e-4f);  // not moved by the physics
    EXPECT_GT(crate.GetTransform().GetPosition().x, 0.001f);           // pushed
    // Still, it falls asleep, and wakes when moved again.
    StepSeconds(3.0f);
    EXPECT_TRUE(pusher.GetComponent<Rigidbody>()->IsSleeping());
    pusher.GetTransform().SetPosition({-3, 0.5f, 0});
    Step();
    EXPECT_FALSE(pusher.GetComponent<Rigidbody>()->IsSleeping());
}

// A knee: the lower part hangs under a fixed upper part and may only bend
// backward (positive turns about x), up to the limit, whichever way it is hit.
TEST_F(RigidbodyTest, HingeJointBendsOneWayWithinItsLimits) {
    for (float pushZ : {-3.0f, 3.0f}) {
        SCOPED_TRACE(pushZ);
        auto [lower, rb, capsule, joint] = MakeKnee(pushZ * 10.0f);
        Step();
        ASSERT_TRUE(joint.IsActing());
        rb.AddForceAtPosition({0, 0, pushZ}, lower.GetTransform().TransformPoint({0, -1, 0}), ForceMode::Impulse);
        float lowest = 0.0f, highest = 0.0f;
        for (int i = 0; i < 50; ++i) {
            Step();
            glm::vec3 down = lower.GetTransform().TransformDirection({0, -1, 0});
            float angle = glm::degrees(std::atan2(-down.z, -down.y));  // +: the foot went back
            lowest = std::min(lowest, angle);
            highest = std::max(highest, angle);
        }
        EXPECT_GT(lowest, -12.0f);  // a hard hit may press a little past the stop
        EXPECT_LT(highest, 96.0f);
        EXPECT_GT(highest, 45.0f);  // pushed forward it bounces back off the stop
        EXPECT_NEAR(lower.GetTransform().TransformPoint({0, 0, 0}).y, 4.0f, 0.02f);  // still hinged at the knee
    }
}

// Two ragdolls' parts lying against each other: one still, one that keeps
// twitching in place. Each rest group sleeps on its own (as one island the
// still one would stay awake with the other); a body of another group that
// moves into the sleeper wakes it.
TEST_F(RigidbodyTest, RestGroupSleepsBesideATwitchingNeighbourAndWakesWhenHit) {
    Ground();
    struct Pair {
        Rigidbody* still;
        Rigidbody* twitching;
    };
    auto pair = [&](float z, bool grouped) {
        GameObject& still = Box("Still", {0, 0.5f, z});
        GameObject& twitching = Make("Twitching", {1.02f, 0.5f, z});
        twitching.AddComponent<Rigidbody>();
        twitching.AddComponent<SphereCollider>().SetRadius(0.5f);
        Pair p{still.GetComponent<Rigidbody>(), twitching.GetComponent<Rigidbody>()};
        if (grouped) {
            p.still->SetRestGroup(1);
            p.twitching->SetRestGroup(2);
        }
        return p;
    };
    const Pair grouped = pair(0.0f, true), plain = pair(10.0f, false);
    auto step = [&] {
        for (const Pair& p : {grouped, plain}) p.twitching->SetAngularVelocity({0, 6, 0});  // spins where it lies
        Step();
    };
    for (int i = 0; i < 75; ++i) step();
    EXPECT_FALSE(grouped.twitching->IsSleeping());
    EXPECT_TRUE(grouped.still->IsSleeping());
    EXPECT_FALSE(plain.still->IsSleeping());  // one island: awake with its neighbour

    GameObject& thrown = Box("Thrown", {-3, 0.5f, 0});
    Rigidbody& c = *thrown.GetComponent<Rigidbody>();
    c.SetRestGroup(3);
    c.SetVelocity({6, 0, 0});
    bool woke = false;
    for (int i = 0; i < 30 && !woke; ++i) {
        step();
        woke = !grouped.still->IsSleeping();
    }
    EXPECT_TRUE(woke);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_GT(grouped.still->GetTransform().GetPosition().x, 0.01f);  // pushed, not passed through
}

// A ragdoll's joint rests with its ragdoll: out of the world while the body
// is out, and acting again, with the limits it has by then, when it is back.
TEST_F(RigidbodyTest, JointSwitchedOffAndOnActsWithItsNewLimits) {
    auto [lower, rb, capsule, joint] = MakeKnee(0.0f);
    Step();
    ASSERT_TRUE(joint.IsActing());
    EXPECT_EQ(physics().World().getNumConstraints(), 1);

    capsule.SetEnabled(false);
    EXPECT_FALSE(joint.IsActing());
    EXPECT_EQ(physics().World().getNumConstraints(), 0);
    Step(5);
    joint.highTwistLimit = 0.0f;  // a knee that no longer bends
    capsule.SetEnabled(true);
    Step();
    ASSERT_TRUE(joint.IsActing());
    EXPECT_EQ(physics().World().getNumConstraints(), 1);
    rb.AddForceAtPosition({0, 0, -3}, lower.GetTransform().TransformPoint({0, -1, 0}), ForceMode::Impulse);
    float highest = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Step();
        glm::vec3 down = lower.GetTransform().TransformDirection({0, -1, 0});
        highest = std::max(highest, glm::degrees(std::atan2(-down.z, -down.y)));
    }
    EXPECT_LT(highest, 12.0f);  // the old 90 degrees would let it swing far back
    EXPECT_NEAR(lower.GetTransform().TransformPoint({0, 0, 0}).y, 4.0f, 0.02f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Capsules on a box: flat on its top (the ground case) they rest at their
// radius; over its edge they tip off it, as on any box.
TEST_F(RigidbodyTest, CapsulesRestOnABoxTopAndTipOffItsEdge) {
    GameObject& table = Box("Table", {0, -0.5f, 0}, "Default", /*withBody*/ false, false, false, {4, 1, 4});
    (void)table;
    auto capsule = [&](const std::string& name, glm::vec3 at, glm::quat rot) -> GameObject& {
        GameObject& go = Make(name, at);
        go.GetTransform().SetRotation(rot);
        go.AddComponent<Rigidbody>();
        auto& c = go.AddComponent<CapsuleCollider>();
        c.SetRadius(0.1f);
        c.SetHeight(0.6f);
        return go;
    };
    glm::quat lying = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    GameObject& flat = capsule("Flat", {0, 0.3f, 0}, lying);
    GameObject& upright = capsule("Upright", {1, 0.5f, 1}, glm::quat(1, 0, 0, 0));
    GameObject& overEdge = capsule("OverEdge", {2.1f, 0.3f, -1}, lying);  // mostly past the edge at x = 2
    StepSeconds(2.0f);
    EXPECT_NEAR(flat.GetTransform().GetPosition().y, 0.1f, 0.01f);
    EXPECT_NEAR(upright.GetTransform().GetPosition().y, 0.3f, 0.02f);
    EXPECT_LT(overEdge.GetTransform().GetPosition().y, -1.0f);
}

// A capsule sliding into a wall (a box turned about y) from its side or its
// end stops against it; one that lay against it slides away freely.
TEST_F(RigidbodyTest, CapsulesStopAgainstAWallAndLeaveIt) {
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    GameObject& wall = Box("Wall", {0, 1, 0}, "Default", /*withBody*/ false, false, false, {0.4f, 2, 6});
    wall.GetTransform().SetRotation(turn);
    const glm::vec3 out = turn * glm::vec3(1, 0, 0);  // the wall's face at 0.2 along it
    struct Case {
        const char* name;
        glm::vec3 axis;  // of the capsule, in the wall's frame
        float reach;     // from the capsule's centre to its side facing the wall
    };
    const Case cases[] = {{"side on", {0, 0, 1}, 0.1f}, {"end on", {1, 0, 0}, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& go = Make(c.name, glm::vec3(0, 1, 0) + out * 1.5f);
        go.GetTransform().SetRotation(turn * glm::rotation(glm::vec3(0, 1, 0), c.axis));
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.1f);
        capsule.SetHeight(0.8f);
        rb.SetVelocity(-out * 2.0f);
        auto gap = [&] { return glm::dot(go.GetTransform().GetPosition() - glm::vec3(0, 1, 0), out) - 0.2f - c.reach; };
        float deepest = 1.0f;
        for (int step = 0; step < 75; ++step) {
            Step();
            deepest = std::min(deepest, gap());
        }
        EXPECT_GT(deepest, -0.05f);  // met as it came, not once deep in
        EXPECT_GT(gap(), -0.01f);
        EXPECT_LT(gap(), 0.1f);
        rb.SetVelocity(out * 2.0f);
        StepSeconds(0.5f);
        EXPECT_NEAR(glm::dot(rb.GetVelocity(), out), 2.0f, 0.01f);
        Destroy(go);
        Step();
    }
}

TEST_F(RigidbodyTest, IgnoredPairsNeverMeet) {
    GameObject& zone = Box("Zone", {0, 0, 0}, "Hole", true, /*kinematic*/ true, /*trigger*/ true);
    GameObject& a = Box("A", {0.3f, 0, 0}, "Target", false);
    GameObject& b = Box("B", {-0.3f, 0, 0}, "Target", false);
    auto& log = NewLog();
    Record(zone, log);
    Collider::IgnoreCollision(*zone.GetComponent<BoxCollider>(), *a.GetComponent<BoxCollider>());
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter B", "stay B"}));
    Collider::IgnoreCollision(*zone.GetComponent<BoxCollider>(), *a.GetComponent<BoxCollider>(), false);
    log.clear();
    Step();
    // Enters before stays; the stays come in the order the pairs were found.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "enter A");
    std::sort(log.begin() + 1, log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "stay A", "stay B"}));
    (void)b;
}

// Joined bodies that overlap start to collide once their joint is gone,
// though neither moves far from where it lay.
TEST_F(RigidbodyTest, BodiesMeetOnceTheJointBetweenThemIsGone) {
    GameObject& a = Box("A", {0, 5, 0});
    GameObject& b = Make("B", {0.5f, 5, 0});
    b.AddComponent<Rigidbody>();
    for (GameObject* go : {&a, &b}) go->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto& joint = b.AddComponent<CharacterJoint>();
    joint.SetConnectedBody(a.GetComponent<Rigidbody>());
    b.AddComponent<BoxCollider>();  // in the world with its joint
    auto& log = NewLog();
    Record(a, log);
    Step(3);
    EXPECT_TRUE(log.empty());
    Destroy(joint);
    a.GetComponent<Rigidbody>()->SetVelocity({-1, 0, 0});  // out of its leaf's margin, still over B
    Step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"collide B"}));
}

}  // namespace
}  // namespace physics_test
