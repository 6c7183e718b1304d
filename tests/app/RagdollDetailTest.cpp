// Ragdolls of less detail on the real mannequin: what each level simulates,
// that the figure weighs the same and rests on the ground, that parts that
// join move on without a jump, that "wholly inside the hole" counts what is
// simulated, and how the director spends its budget.
#include "game/targets/RagdollDetail.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/prefabs/GroundPrefab.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "game/hole/Helper.h"
#include "game/targets/TinyTargetFixture.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;
using D = RagdollDetail;

namespace {

class RagdollDetailTest : public ::testing::Test {
protected:
    RagdollDetailTest() : engine(EngineConfig{.seed = 1}) {
        engine.Instantiate(GroundPrefab::Make());
        engine.RunFrames(10);
    }
    HoleTarget& Spawn(glm::vec3 at, float size = 1.0f) {
        GameObject& o = engine.Instantiate(HoleTargetPrefab::Make(), at, glm::quat(1, 0, 0, 0));
        HoleTarget& t = *o.GetComponent<HoleTarget>();
        t.Init(10, size, nullptr);
        return t;
    }
    static FigureParts Parts(HoleTarget& t) { return Figure::Find(t.GetGameObject()); }
    static int InWorld(const FigureParts& p) {
        return static_cast<int>(std::count_if(p.colliders.begin(), p.colliders.end(), [](auto* c) { return c->IsInWorld(); }));
    }
    // The lowest point of a part's capsule, simulated or carried.
    static float Lowest(const FigureParts& parts, int i) {
        const CapsuleCollider& c = *parts.colliders[static_cast<std::size_t>(i)];
        const Transform& t = *parts.bones[static_cast<std::size_t>(i)];
        const float s = t.GetLossyScale().x;
        glm::vec3 axis(0.0f);
        axis[c.GetDirection()] = 1.0f;
        const glm::vec3 half = t.TransformDirection(axis) * std::max(0.0f, 0.5f * c.GetHeight() - c.GetRadius()) * s;
        const glm::vec3 mid = t.TransformPoint(c.GetCenter());
        return std::min(mid.y + half.y, mid.y - half.y) - c.GetRadius() * s;
    }
    void RunSeconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    Engine engine;
};

TEST_F(RagdollDetailTest, EachLevelSimulatesItsPartsWeighsTheSameAndLiesOnTheGround) {
    float figureMass = 0.0f;
    for (const FigureBone& b : FigureRig::Bones) figureMass += b.mass;
    struct Case {
        D detail;
        int bodies;
    };
    const Case cases[] = {{D::Stiff, 2}, {D::Reduced, 6}, {D::Full, FigureRig::BoneCount}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.detail));
        HoleTarget& t = Spawn({x += 4.0f, 0, 0});
        const FigureParts p = Parts(t);
        t.SetRagdollDetail(c.detail);  // standing: the detail of its next fall
        EXPECT_EQ(InWorld(p), 0);
        t.BecomeRagdoll(false);
        t.MainRigidBody()->SetVelocity({1.5f, 0, 0});
        engine.RunFrame();
        EXPECT_EQ(InWorld(p), c.bodies);
        EXPECT_EQ(t.SimulatedCollidersCount(), c.bodies);
        EXPECT_EQ(t.BodiesAt(c.detail), c.bodies);
        float simulatedMass = 0.0f;
        for (int i = 0; i < FigureRig::BoneCount; ++i)
            if (p.colliders[static_cast<std::size_t>(i)]->IsInWorld()) simulatedMass += p.bodies[static_cast<std::size_t>(i)]->GetMass();
        EXPECT_FLOAT_EQ(simulatedMass, figureMass);
        // The game's pull is an acceleration of the hips alone: they keep their own mass.
        EXPECT_FLOAT_EQ(t.MainRigidBody()->GetMass(), FigureRig::Bones[FigureRig::Hips].mass);

        // A carried part keeps its place on its parent through the fall.
        std::vector<glm::vec3> local;
        for (Transform* b : p.bones) local.push_back(b->GetLocalPosition());
        for (int f = 0; f < 180; ++f) {  // 3 s, the parts laid on the ground as the director does each frame
            engine.RunFrame();
            t.LayCarriedPartsOnTheGround(Helper::GetGroundY());
        }
        for (int i = 0; i < FigureRig::BoneCount; ++i) {
            SCOPED_TRACE(FigureRig::Bones[static_cast<std::size_t>(i)].name);
            if (!p.colliders[static_cast<std::size_t>(i)]->IsInWorld()) {
                EXPECT_EQ(p.bones[static_cast<std::size_t>(i)]->GetLocalPosition(), local[static_cast<std::size_t>(i)]);
            }
            // Lying on the ground, no part in it.
            EXPECT_GT(Lowest(p, i), -0.03f);
        }
        EXPECT_LT(t.HipBonePosition().y, 0.6f);  // it did fall
    }
}

TEST_F(RagdollDetailTest, PartsThatJoinMoveOnWithTheirParentAndPartsThatLeaveStayPut) {
    HoleTarget& t = Spawn({0, 3, 0});  // in the air, so nothing but the joints acts on it
    const FigureParts p = Parts(t);
    t.SetRagdollDetail(D::Stiff);
    t.BecomeRagdoll(false);
    t.MainRigidBody()->SetVelocity({3, 4, 0});
    t.MainRigidBody()->SetAngularVelocity({0, 0, 4});
    engine.RunFrames(3);
    std::vector<glm::vec3> before;
    for (Transform* b : p.bones) before.push_back(b->GetPosition());
    t.SetRagdollDetail(D::Full);
    EXPECT_EQ(InWorld(p), FigureRig::BoneCount);
    // Each joining part moves as its carrier carried it: the carrier's
    // velocity at the part's place.
    for (int i = 0; i < FigureRig::BoneCount; ++i) {
        if (FigureRig::LeastDetail[static_cast<std::size_t>(i)] == 0) continue;
        SCOPED_TRACE(FigureRig::Bones[static_cast<std::size_t>(i)].name);
        const Rigidbody& part = *p.bodies[static_cast<std::size_t>(i)];
        int up = FigureRig::Bones[static_cast<std::size_t>(i)].parent;
        while (FigureRig::LeastDetail[static_cast<std::size_t>(up)] != 0) up = FigureRig::Bones[static_cast<std::size_t>(up)].parent;
        const Rigidbody& carrier = *p.bodies[static_cast<std::size_t>(up)];
        const glm::vec3 expected = carrier.GetVelocity() +
                                   glm::cross(carrier.GetAngularVelocity(), part.GetWorldCenterOfMass() - carrier.GetWorldCenterOfMass());
        EXPECT_LT(glm::length(part.GetVelocity() - expected), 0.05f);
    }
    // No jump in the next frame: every bone moves about as far as the body flies.
    engine.RunFrame();
    for (int i = 0; i < FigureRig::BoneCount; ++i)
        EXPECT_LT(glm::distance(p.bones[static_cast<std::size_t>(i)]->GetPosition(), before[static_cast<std::size_t>(i)]), 0.2f)
            << FigureRig::Bones[static_cast<std::size_t>(i)].name;
    // Down again: the parts that leave keep their pose on their parent.
    engine.RunFrames(3);
    const glm::vec3 hand = p.bones[4]->GetLocalPosition();
    const glm::quat turn = p.bones[4]->GetLocalRotation();
    t.SetRagdollDetail(D::Reduced);
    EXPECT_EQ(InWorld(p), 6);
    engine.RunFrames(10);
    EXPECT_EQ(p.bones[4]->GetLocalPosition(), hand);
    EXPECT_EQ(p.bones[4]->GetLocalRotation(), turn);
}

TEST_F(RagdollDetailTest, ALyingFigureKeepsResting) {
    // Less detail for a figure at rest changes nothing a player sees and
    // must not wake it: its parts stay where they lie and asleep.
    HoleTarget& t = Spawn({0, 0, 0});
    const FigureParts p = Parts(t);
    t.BecomeRagdoll(false);
    RunSeconds(4.0f);
    ASSERT_TRUE(t.IsRagdollResting());
    const glm::vec3 hips = t.HipBonePosition();
    for (D d : {D::Reduced, D::Stiff}) {
        t.SetRagdollDetail(d);
        engine.RunFrames(2);
        EXPECT_TRUE(p.bodies[0]->IsSleeping() && p.bodies[1]->IsSleeping()) << static_cast<int>(d);
    }
    EXPECT_EQ(t.HipBonePosition(), hips);
}

TEST_F(RagdollDetailTest, WhollyInsideTheHoleMeansEverySimulatedPart) {
    tiny::HoleParts hole = tiny::MakeHole(engine, {0, 0, 0});
    // Far from the volume, so that only the handlers below join in.
    struct Case {
        D detail;
        int inside;
        bool rides;
    };
    const Case cases[] = {{D::Stiff, 2, true}, {D::Reduced, 2, false}, {D::Reduced, 6, true}, {D::Full, 6, false}};
    float x = 20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.detail) << " with " << c.inside << " inside");
        HoleTarget& t = Spawn({x += 4.0f, 0, 0});
        t.SetRagdollDetail(c.detail);
        hole.main->OnTriggerEnter(*t.GetGameObject().GetComponent<CapsuleCollider>());  // the standing capsule
        ASSERT_EQ(t.State(), HoleTargetState::Ragdoll);
        int entered = 0;
        for (Collider* part : t.RagdollColliders()) {
            if (entered == c.inside) break;
            if (!part->IsEnabled()) continue;
            hole.main->OnTriggerEnter(*part);
            ++entered;
        }
        EXPECT_EQ(t.GetTransform().GetParent() == &hole.hole->GetTransform(), c.rides);
        t.RemoveParent();
    }
}

// The director on a small crowd under a camera that looks down at the
// middle one: the budget holds, a frame's changes are bounded, and the best
// seen figures get the detail.
class RagdollDirectorTest : public RagdollDetailTest {
protected:
    RagdollDirectorTest() {
        GameObject& cam = engine.CreateGameObject("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        cam.GetTransform().SetPositionAndRotation({0, 30, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        director = &engine.CreateGameObject("Director").AddComponent<RagdollDetailDirector>();
        director->SetBudget({.full = 2, .reduced = 2, .bodiesPerFrame = 30});
        engine.RunFrame();
    }
    int CountAt(const std::vector<HoleTarget*>& crowd, D d) const {
        return static_cast<int>(std::count_if(crowd.begin(), crowd.end(), [d](HoleTarget* t) { return t->Detail() == d; }));
    }
    RagdollDetailDirector* director = nullptr;
};

TEST_F(RagdollDirectorTest, ACrowdKnockedDownAtOnceFallsWithinTheBudgetAndTheMiddleGetsTheDetail) {
    ASSERT_EQ(RagdollDetailDirector::Current(), director);
    std::vector<HoleTarget*> crowd;
    for (int i = 0; i < 8; ++i) crowd.push_back(&Spawn({-12.0f + 3.0f * static_cast<float>(i), 0, 0}));
    crowd.push_back(&Spawn({0, 0, 40.0f}));  // off the screen
    engine.RunFrame();
    const int before = PhysicsSystem::Get().CollidersInWorld();
    for (HoleTarget* t : crowd) t->BecomeRagdoll(false);
    // Every figure falls at once; the frame's room decides how much of each.
    EXPECT_EQ(CountAt(crowd, D::Full), 2);
    EXPECT_EQ(CountAt(crowd, D::Reduced), 1);  // 22 + 6 of 30; the rest come stiff
    int inWorld = PhysicsSystem::Get().CollidersInWorld();
    EXPECT_EQ(inWorld - before, 2 * 11 + 6 + 6 * 2);
    for (int f = 0; f < 240; ++f) {
        engine.RunFrame();
        const int now = PhysicsSystem::Get().CollidersInWorld();
        EXPECT_LE(now - inWorld, 30) << "frame " << f;
        inWorld = now;
        ASSERT_LE(CountAt(crowd, D::Full), 2);
        ASSERT_LE(CountAt(crowd, D::Reduced), 2);
    }
    // The one at the screen's middle is in full; those off the screen are stiff.
    EXPECT_EQ(crowd[4]->Detail(), D::Full);
    EXPECT_EQ(crowd.front()->Detail(), D::Stiff);
    EXPECT_EQ(crowd.back()->Detail(), D::Stiff);
    EXPECT_EQ(director->Ragdolls(), static_cast<int>(crowd.size()));
    // Whatever their detail, they lie on the ground, not in it.
    for (HoleTarget* t : crowd) {
        const FigureParts p = Parts(*t);
        for (int i = 0; i < FigureRig::BoneCount; ++i) EXPECT_GT(Lowest(p, i), -0.03f) << FigureRig::Bones[static_cast<std::size_t>(i)].name;
    }
}

TEST_F(RagdollDirectorTest, AFreshFallTakesTheDetailOfAFigureAtRest) {
    HoleTarget& resting = Spawn({0, 0, 0});
    resting.BecomeRagdoll(false);
    RunSeconds(4.0f);  // it lies still, asleep
    ASSERT_TRUE(resting.IsRagdollResting());
    ASSERT_EQ(resting.Detail(), D::Full);
    std::vector<HoleTarget*> fresh;
    for (int i = 0; i < 2; ++i) fresh.push_back(&Spawn({-5.0f + 10.0f * static_cast<float>(i), 0, 0}));
    for (HoleTarget* t : fresh) t->BecomeRagdoll(false);
    engine.RunFrames(3);
    for (HoleTarget* t : fresh) EXPECT_EQ(t->Detail(), D::Full);
    EXPECT_NE(resting.Detail(), D::Full);
    // Standing up ends its turn: the director forgets it.
    for (HoleTarget* t : fresh) t->StandUp(0.0f);
    RunSeconds(2.5f);
    EXPECT_EQ(director->Ragdolls(), 1);
}

}  // namespace
