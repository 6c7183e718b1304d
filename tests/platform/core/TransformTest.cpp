#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"

using namespace platform;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformTest, WorldPoseFollowsParentAndReparentingKeepsOrNotTheWorldPose) {
    Engine engine;
    Transform& parent = engine.CreateGameObject("p").GetTransform();
    Transform& child = engine.CreateGameObject("c").GetTransform();
    parent.SetPosition({1, 0, 0});
    parent.SetRotation(Mathf::Euler(0, 90, 0));  // +z turns to +x
    parent.SetLocalScale({2, 2, 2});
    child.SetPosition({0, 0, 5});

    child.SetParent(&parent, true);
    ExpectNear(child.GetPosition(), {0, 0, 5});
    ExpectNear(parent.TransformPoint({0, 0, 1}), {3, 0, 0});

    child.SetParent(nullptr, true);
    child.SetParent(&parent, false);  // keeps local (0,0,5): world = 1 + 2*5 along +x
    ExpectNear(child.GetPosition(), {11, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});

    parent.SetPosition({0, 0, 0});  // children follow
    ExpectNear(child.GetPosition(), {10, 0, 0});
    parent.SetParent(&child);  // would be a cycle: refused
    EXPECT_EQ(parent.GetParent(), nullptr);
}

TEST(TransformTest, ChildOrderAndLookRotation) {
    Engine engine;
    Transform& root = engine.CreateGameObject("root").GetTransform();
    Transform& a = engine.CreateGameObject("a", &root).GetTransform();
    Transform& b = engine.CreateGameObject("b", &root).GetTransform();
    EXPECT_EQ(root.GetChild(0), &a);
    b.SetSiblingIndex(0);
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_EQ(root.Find("a"), &a);

    a.SetPosition({0, 0, 0});
    a.LookAt({5, 0, 0});
    ExpectNear(a.Forward(), {1, 0, 0});
    ExpectNear(a.Up(), {0, 1, 0});
    ExpectNear(a.Right(), {0, 0, -1});  // left-handed: right of +x-facing is -z
}

TEST(TransformTest, EulerRoundTrip) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 350)}) {
        ExpectNear(Mathf::EulerAngles(Mathf::Euler(e)), e);
    }
}
