// The mannequin: what it is made of, what it costs while it stands, and how
// it falls as a ragdoll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/prefabs/Figure.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace {

using namespace platform;

class FigureTest : public ::testing::Test {
protected:
    FigureTest() {
        GameObject& ground = engine.CreateGameObject("Ground");
        ground.SetLayer(LayerMask::NameToLayer("Ground"));
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({100, 1, 100});
    }
    FigureParts Spawn(glm::vec3 at, glm::quat rotation = glm::quat(1, 0, 0, 0), float scale = 1.0f) {
        GameObject& root = engine.Instantiate(Figure::MakePrefab(), at, rotation);
        root.GetTransform().SetLocalScale(glm::vec3(scale));
        return Figure::Find(root);
    }
    // The lowest point of a part's capsule, in world space.
    static float Lowest(const FigureParts& parts, int i) {
        const CapsuleCollider& c = *parts.colliders[i];
        const Transform& t = *parts.bones[i];
        float s = t.GetLossyScale().x;
        glm::vec3 axis(0.0f);
        axis[c.GetDirection()] = 1.0f;
        glm::vec3 half = t.TransformDirection(axis) * std::max(0.0f, 0.5f * c.GetHeight() - c.GetRadius()) * s;
        glm::vec3 mid = t.TransformPoint(c.GetCenter());
        return std::min(mid.y + half.y, mid.y - half.y) - c.GetRadius() * s;
    }
    Engine engine;
};

TEST_F(FigureTest, StandingFigureIsOneColliderAndAFullRig) {
    FigureParts a = Spawn({0, 0, 0});
    Spawn({3, 0, 0});
    engine.RunFrame();
    EXPECT_EQ(PhysicsSystem::Get().CollidersInWorld(), 1 + 2);  // the ground and one per figure
    EXPECT_TRUE(a.rootCollider->IsTrigger());
    EXPECT_EQ(a.joints.size(), 10u);
    for (int i = 0; i < FigureRig::BoneCount; ++i) {
        ASSERT_NE(a.bones[i], nullptr) << FigureRig::Bones[i].name;
        EXPECT_FALSE(a.colliders[i]->IsInWorld());
        EXPECT_TRUE(a.bodies[i]->IsKinematic());
    }
    EXPECT_EQ(a.animator->GetHipsBone(), a.bones[FigureRig::Hips]);
    EXPECT_EQ(a.animator->GetCurrentStateName(), "Idle");
    ASSERT_EQ(a.renderers.size(), 11u);
    EXPECT_EQ(a.renderers.front()->GetSharedMaterial()->GetName(), "Figure Body");
    EXPECT_EQ(a.renderers.back()->GetSharedMaterial()->GetName(), "Figure Skin");  // the head
    auto block = Material::Create("Block", {0.2f, 0.5f, 1.0f});
    Figure::SetBlockMaterial(a, block);
    EXPECT_EQ(a.renderers.front()->GetSharedMaterial(), block);
    EXPECT_NE(a.renderers.back()->GetSharedMaterial(), block);
    // Its feet stand on the ground.
    EXPECT_NEAR(Lowest(a, 8), 0.0f, 0.03f);
}

// Dropped as a ragdoll, in the ways the game drops it, it falls, tumbles and
// lies still on the ground within 3 s: no jitter, no explosion, no sinking.
TEST_F(FigureTest, RagdollSettlesOnTheGroundWithinThreeSeconds) {
    struct Case {
        const char* name;
        float scale;
        float tilt;            // degrees, forward
        glm::vec3 push;        // hips velocity at the switch
        bool pressedDown;      // the game's downward force on the hips
    };
    // The game's ways: a ball knocks it down where it stands (or runs), a
    // rocket throws it; every ragdoll gets the game's push down on its hips.
    // And a plain drop from a little height without that push.
    const Case cases[] = {
        {"ball hit", 1.0f, 0.0f, {0, 0, 0}, true},
        {"ball hit while running", 1.0f, 0.0f, {0, 0, 1.5f}, true},
        {"rocket blast", 1.0f, 0.0f, {4, 5, -1}, true},
        {"small figure knocked", 0.6f, 0.0f, {-1, 0, 0}, true},
        {"big figure thrown", 1.5f, 0.0f, {-3, 4, 0}, true},
        {"dropped tilted without the push", 1.0f, 20.0f, {0, -1, 0}, false},
    };
    float x = 0.0f;
    std::vector<std::pair<const Case*, FigureParts>> figures;
    for (const Case& c : cases) {
        FigureParts parts = Spawn({x, c.pressedDown ? 0.0f : 0.5f, 0}, glm::angleAxis(glm::radians(c.tilt), glm::vec3(1, 0, 0)), c.scale);
        x += 5.0f;
        engine.RunFrames(2);
        Figure::SetRagdollActive(parts, true);
        parts.MainBody()->SetVelocity(c.push);
        if (c.pressedDown) parts.MainBody()->GetGameObject().AddComponent<ConstantForce>().force = {0, -1000, 0};
        figures.push_back({&c, parts});
    }
    std::vector<float> fastest(figures.size(), 0.0f);
    std::vector<std::vector<glm::vec3>> late(figures.size());
    const int frames = 180;  // 3 s
    for (int f = 0; f < frames; ++f) {
        engine.RunFrame();
        for (std::size_t k = 0; k < figures.size(); ++k) {
            for (Rigidbody* rb : figures[k].second.bodies) fastest[k] = std::max(fastest[k], glm::length(rb->GetVelocity()));
            if (f == frames - 10) {
                for (Transform* b : figures[k].second.bones) late[k].push_back(b->GetPosition());
            }
        }
    }
    for (std::size_t k = 0; k < figures.size(); ++k) {
        const Case& c = *figures[k].first;
        const FigureParts& parts = figures[k].second;
        SCOPED_TRACE(c.name);
        EXPECT_LT(fastest[k], 9.0f * c.scale + 3.0f);  // no part is flung
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < FigureRig::BoneCount; ++i) {
            lowest = std::min(lowest, Lowest(parts, i));
            highest = std::max(highest, parts.bones[i]->GetPosition().y);
            EXPECT_TRUE(parts.bodies[i]->IsSleeping() || glm::length(parts.bodies[i]->GetVelocity()) < 0.02f)
                << FigureRig::Bones[i].name;
            // Still for the last sixth of a second: no jitter.
            EXPECT_LT(glm::length(parts.bones[i]->GetPosition() - late[k][std::size_t(i)]), 0.005f * c.scale + 0.002f)
                << FigureRig::Bones[i].name;
        }
        // The joints hold: each part still hangs where its parent holds it (the
        // game pushes the hips down with ten times their weight, so not to the millimetre).
        for (int i = 1; i < FigureRig::BoneCount; ++i) {
            const FigureBone& b = FigureRig::Bones[i];
            glm::vec3 held = parts.bones[b.parent]->TransformPoint(b.localPosition);
            EXPECT_LT(glm::length(parts.bones[i]->GetPosition() - held), 0.04f) << b.name;  // the push does not scale
        }
        EXPECT_GT(lowest, -0.03f * c.scale);  // resting on, not in, the ground
        EXPECT_LT(highest, 0.6f * c.scale);   // lying down
    }
}

TEST_F(FigureTest, RagdollOffAgainIsOneColliderAndAnimates) {
    FigureParts parts = Spawn({0, 0, 0});
    engine.RunFrame();
    Figure::SetRagdollActive(parts, true);
    engine.RunFrames(30);
    EXPECT_EQ(PhysicsSystem::Get().CollidersInWorld(), 1 + 1 + 11);
    for (CharacterJoint* j : parts.joints) EXPECT_TRUE(j->IsActing());
    Figure::SetRagdollActive(parts, false);
    parts.animator->Play("GettingUp");
    engine.RunFrame();
    EXPECT_EQ(PhysicsSystem::Get().CollidersInWorld(), 1 + 1);
    for (CharacterJoint* j : parts.joints) EXPECT_FALSE(j->IsActing());
    EXPECT_EQ(parts.animator->GetCurrentStateName(), "GettingUp");
}

}  // namespace
