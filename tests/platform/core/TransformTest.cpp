/*
 * Checks how poses combine through parent links, how a parent orders its children and how Euler
 * angles convert. The hierarchy tests each build a small tree in an Engine of their own, change
 * poses, links or sibling order, and read world poses and child lists back. A frame is run only
 * after an object is destroyed; the other changes are read right after the call that makes them.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"

using namespace platform;

namespace {
// Allows 1e-4 per component, since a 90 degree turn does not come out exact in float.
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
    // Scale first, then turn, then move: (0,0,1) becomes (0,0,2), then (2,0,0), then (3,0,0).
    ExpectNear(parent.TransformPoint({0, 0, 1}), {3, 0, 0});

    // Detaching with the world pose kept makes the local position (0,0,5) again, which the next
    // call then reads as an offset from the parent.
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
    // 270 and 350 must come back as given, not as the equal turns -90 and -10.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 350)}) {
        ExpectNear(Mathf::EulerAngles(Mathf::Euler(e)), e);
    }
}

TEST(TransformTest, ManyChildrenKeepTheirOrderThroughInsertsMovesAndRemovals) {
    // More children than fit inline, so the list moves to the heap and back again.
    Engine engine;
    Transform& root = engine.CreateGameObject("root").GetTransform();
    std::vector<Transform*> kids;
    for (int i = 0; i < 9; ++i) kids.push_back(&engine.CreateGameObject("k" + std::to_string(i), &root).GetTransform());
    ASSERT_EQ(root.ChildCount(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(root.GetChild(i), kids[static_cast<std::size_t>(i)]);
    EXPECT_THROW(root.GetChild(9), std::out_of_range);

    // Each move closes the gap it leaves: k8 goes before k0, then k0 goes behind k7, then k4 goes
    // behind k0.
    kids[8]->SetSiblingIndex(0);
    kids[0]->SetAsLastSibling();
    kids[4]->SetSiblingIndex(100);  // past the end: last
    std::vector<std::string> order;
    for (int i = 0; i < root.ChildCount(); ++i) order.push_back(root.GetChild(i)->GetGameObject().GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"k8", "k1", "k2", "k3", "k5", "k6", "k7", "k0", "k4"}));

    // Moving the parent reaches every child, wherever the list lives.
    root.SetPosition({0, 3, 0});
    for (Transform* k : kids) ExpectNear(k->GetPosition(), {0, 3, 0});

    // Takes out k1 to k7, k4 at the end included, so k8 and k0 remain in the order they had.
    for (int i = 1; i < 8; ++i) kids[static_cast<std::size_t>(i)]->SetParent(nullptr);
    ASSERT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.GetChild(0), kids[8]);
    EXPECT_EQ(root.GetChild(1), kids[0]);
    EXPECT_EQ(kids[0]->GetSiblingIndex(), 1);
    engine.Destroy(kids[8]->GetGameObject());
    engine.RunFrame();
    ASSERT_EQ(root.ChildCount(), 1);
    EXPECT_EQ(root.GetChild(0), kids[0]);
}
