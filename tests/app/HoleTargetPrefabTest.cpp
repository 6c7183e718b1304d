// The target template on the real mannequin: its wiring, the captured
// stand-up pose, and a full knock-down and stand-up.
#include "app/prefabs/HoleTargetPrefab.h"

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "app/prefabs/GroundPrefab.h"
#include "platform/tween/TweenSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;
using S = HoleTargetState;

namespace {

class HoleTargetPrefabTest : public ::testing::Test {
protected:
    HoleTargetPrefabTest() : engine(EngineConfig{.seed = 1}) {
        engine.Instantiate(GroundPrefab::Make());
        engine.RunFrames(60);
    }
    HoleTarget& Spawn(glm::vec3 at, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        GameObject& o = engine.Instantiate(HoleTargetPrefab::Make(), at, rotation);
        HoleTarget& t = *o.GetComponent<HoleTarget>();
        t.Init(10, 1.0f, block);
        return t;
    }
    void RunSeconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    static bool Finite(const glm::vec3& v) { return !glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v)); }

    Engine engine;
    MaterialPtr block = Material::Create("Block", {0.9f, 0.3f, 0.2f});
};

TEST_F(HoleTargetPrefabTest, TheTargetIsWiredToTheMannequinsParts) {
    HoleTarget& t = Spawn({0, 0, 0});
    EXPECT_EQ(t.RagdollCollidersCount(), FigureRig::BoneCount);
    EXPECT_EQ(t.MainRigidBody(), t.RagdollColliders()[0]->GetGameObject().GetComponent<Rigidbody>());
    EXPECT_EQ(t.HipBonePosition(), t.GetAnimator()->GetHipsBone()->GetPosition());
    // The body wears the block colour; the head keeps its skin.
    FigureParts parts = Figure::Find(t.GetGameObject());
    int coloured = 0;
    for (MeshRenderer* r : parts.renderers) coloured += r->GetSharedMaterial() == block ? 1 : 0;
    EXPECT_EQ(coloured, FigureRig::BoneCount - 1);
    // The first frame of the stand-up clip was captured (a lying pose), and
    // the figure was put back where it stood.
    ASSERT_EQ(t.StandUpBoneTransforms().size(), static_cast<std::size_t>(FigureRig::BoneCount));
    EXPECT_GT(glm::length(t.StandUpBoneTransforms()[0].position), 0.01f);
    EXPECT_LT(t.StandUpBoneTransforms()[0].position.y, 0.5f);
    EXPECT_EQ(t.GetTransform().GetPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(t.GetAnimator()->IsEnabled());
    EXPECT_TRUE(t.MainRigidBody()->IsKinematic());
}

TEST_F(HoleTargetPrefabTest, KnockedDownItLiesThenStandsUpUnderItsBodyAndIsIdleAgain) {
    HoleTarget& t = Spawn({0, 0, 0}, glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)));
    t.BecomeRagdoll(false);
    t.MainRigidBody()->SetVelocity({2, 1, 0});
    t.StandUp(1.5f);
    EXPECT_FALSE(t.GetAnimator()->IsEnabled());
    RunSeconds(3.4f);
    EXPECT_EQ(t.State(), S::Ragdoll);
    const glm::vec3 hips = t.HipBonePosition();
    RunSeconds(0.2f);
    ASSERT_EQ(t.State(), S::StandingUp);
    // The root stands on the ground under the body.
    const glm::vec3 root = t.GetTransform().GetPosition();
    EXPECT_TRUE(Finite(root));
    EXPECT_NEAR(root.y, 0.0f, 0.05f);
    EXPECT_LT(glm::distance(glm::vec2(root.x, root.z), glm::vec2(hips.x, hips.z)), 1.2f);
    EXPECT_TRUE(t.MainRigidBody()->IsKinematic());
    RunSeconds(0.6f);  // the bone blend is over: the stand-up animation plays
    EXPECT_TRUE(t.GetAnimator()->IsEnabled());
    EXPECT_TRUE(t.GetAnimator()->IsCurrentState("GettingUp"));
    RunSeconds(6.0f);
    EXPECT_EQ(t.State(), S::Idle);  // the animation's end event called back
}

// The bone blend starts where the bones lay, at every stand-up (the pose it
// starts from is kept from one to the next).
TEST_F(HoleTargetPrefabTest, EachStandUpBlendsFromWhereTheBonesLay) {
    HoleTarget& t = Spawn({0, 0, 0});
    const FigureParts parts = Figure::Find(t.GetGameObject());
    const auto& target = t.StandUpBoneTransforms();
    for (int round = 0; round < 2; ++round) {
        t.BecomeRagdoll(false);
        t.MainRigidBody()->SetVelocity({1.0f + round, 1.0f, 0.5f * round});
        t.StandUp(0.0f);
        std::vector<glm::vec3> lay(parts.bones.size());
        std::vector<glm::quat> turn(parts.bones.size());
        for (int frame = 0; frame < 300 && t.State() == S::Ragdoll; ++frame) {
            for (std::size_t i = 0; i < parts.bones.size(); ++i) {
                lay[i] = parts.bones[i]->GetLocalPosition();
                turn[i] = parts.bones[i]->GetLocalRotation();
            }
            engine.RunFrame();
        }
        ASSERT_EQ(t.State(), S::StandingUp) << round;
        engine.RunFrame();
        // A frame into the blend: still next to the lying pose (the hips,
        // moved under the body as the blend starts, aside).
        for (std::size_t i = 1; i < parts.bones.size(); ++i) {
            const glm::vec3 now = parts.bones[i]->GetLocalPosition();
            EXPECT_LE(glm::distance(now, lay[i]), 0.3f * glm::distance(lay[i], target[i].position) + 1e-3f)
                << "round " << round << " bone " << i;
            const float moved = glm::angle(parts.bones[i]->GetLocalRotation() * glm::inverse(turn[i]));
            const float whole = glm::angle(target[i].rotation * glm::inverse(turn[i]));
            EXPECT_LE(std::min(moved, glm::two_pi<float>() - moved), 0.3f * std::min(whole, glm::two_pi<float>() - whole) + 1e-2f)
                << "round " << round << " bone " << i;
        }
        RunSeconds(6.0f);
        ASSERT_EQ(t.State(), S::Idle) << round;
    }
}

TEST_F(HoleTargetPrefabTest, HitWhileStandingUpItFallsAgainAndItsBlendStops) {
    HoleTarget& t = Spawn({0, 0, 0});
    t.BecomeRagdoll(false);
    t.StandUp(0.0f);
    RunSeconds(2.2f);
    ASSERT_EQ(t.State(), S::StandingUp);
    t.BecomeRagdoll(false);
    EXPECT_EQ(t.State(), S::Ragdoll);
    EXPECT_FALSE(t.MainRigidBody()->IsKinematic());
    RunSeconds(1.0f);
    EXPECT_FALSE(t.GetAnimator()->IsEnabled());  // the cancelled blend did not switch it back on
    EXPECT_EQ(t.State(), S::Ragdoll);
}

TEST_F(HoleTargetPrefabTest, ALevelReplacedDuringTheBoneBlendLeavesNothingRunning) {
    HoleTarget& t = Spawn({0, 0, 0});
    t.BecomeRagdoll(false);
    t.StandUp(0.0f);
    RunSeconds(2.1f);
    ASSERT_EQ(t.State(), S::StandingUp);  // blending now
    Destroy(t.GetGameObject());
    RunSeconds(1.0f);
    EXPECT_EQ(engine.GetOrAddSystem<platform::TweenSystem>().Manager().ActiveCount(), 0u);
}

}  // namespace
