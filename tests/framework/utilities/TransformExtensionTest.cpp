/*
 * Small helpers for hierarchies, positions, colours, hits and effects are run on a few hand-built
 * objects. The hierarchy and position tests read results straight after the calls, without running
 * a frame. Positions are applied one after another to the same transform, so a check there depends
 * on the edits before it. Only the detached effect needs frames, because its removal is delayed.
 */
#include <vector>

#include <gtest/gtest.h>

#include "framework/utilities/ColorExtensions.h"
#include "framework/utilities/ComponentExtension.h"
#include "framework/utilities/MaterialExtension.h"
#include "framework/utilities/ParticleExtension.h"
#include "framework/utilities/PhysicsExtensions.h"
#include "framework/utilities/TransformExtension.h"
#include "framework/utilities/TransformPositionExtension.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace TE = KeldoGames::TransformExtension;
namespace TPE = KeldoGames::TransformPositionExtension;
using platform::Engine;
using platform::GameObject;
using platform::Transform;

namespace {

// Turns the pointers into names, so that one comparison covers both content and order and a
// failure is readable. The pointers must not be null.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (GameObject* o : objects) names.push_back(o->GetName());
    return names;
}

// root(tag) -> a(tag) -> a1(tag)
//           -> b (inactive) -> b1(tag)
//           -> c(tag)
TEST(TransformExtensionTest, ChildrenByTagWalkDepthFirstFromTheObjectItself) {
    Engine engine;
    GameObject& root = engine.CreateGameObject("root");
    GameObject& a = engine.CreateGameObject("a", &root.GetTransform());
    GameObject& a1 = engine.CreateGameObject("a1", &a.GetTransform());
    GameObject& b = engine.CreateGameObject("b", &root.GetTransform());
    GameObject& b1 = engine.CreateGameObject("b1", &b.GetTransform());
    GameObject& c = engine.CreateGameObject("c", &root.GetTransform());
    // The object b is left without the tag on purpose: b1 below it must still be found, so the
    // walk has to go through objects that do not match.
    for (GameObject* o : {&root, &a, &a1, &b1, &c}) o->SetTag("Target");
    b.SetActive(false);

    EXPECT_EQ(Names(TE::GetChildrenByTag(root, "Target")), (std::vector<std::string>{"root", "a", "a1", "b1", "c"}));
    // Passing false leaves out inactive objects. Here b1 is dropped although it was not switched
    // off itself, because its parent b was.
    EXPECT_EQ(Names(TE::GetChildrenByTag(root, "Target", false)), (std::vector<std::string>{"root", "a", "a1", "c"}));
    EXPECT_TRUE(TE::GetChildrenByTag(root, "Hole").empty());
    EXPECT_EQ(TE::GetChildrenByTag(a.GetTransform(), "Target").front(), &a.GetTransform());

    const std::vector<Transform*> children = TE::GetChildren(root.GetTransform());
    // Direct children only, in the order they were created: a1 is missing as a grandchild, while
    // the inactive b is included.
    EXPECT_EQ(children, (std::vector<Transform*>{&a.GetTransform(), &b.GetTransform(), &c.GetTransform()}));
    EXPECT_TRUE(TE::GetChildren(c.GetTransform()).empty());

    TE::SetActive(a.GetTransform(), false);
    EXPECT_FALSE(a1.IsActiveInHierarchy());
    TE::SetActive(a.GetTransform(), true);
    EXPECT_TRUE(a1.IsActiveInHierarchy());
}

TEST(TransformExtensionTest, PositionEditsKeepTheOtherComponentsLocalAndWorld) {
    Engine engine;
    GameObject& parent = engine.CreateGameObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& child = engine.CreateGameObject("child", &parent.GetTransform());
    Transform& t = child.GetTransform();
    // The parent sits at x = 10 without rotation or scale, so local and world positions differ by
    // 10 in x alone. The child starts at local (1, 5, 3).
    t.SetPosition({11, 5, 3});

    TPE::SetY(t, 0);  // onto the ground plane, x and z kept
    EXPECT_EQ(t.GetPosition(), glm::vec3(11, 0, 3));
    TPE::SetLocalX(t, 2);
    EXPECT_EQ(t.GetPosition(), glm::vec3(12, 0, 3));
    // World (12, 0, 3) becomes (13, 0, 2), which is local (3, 0, 2).
    TPE::AddXZ(t, 1, -1);
    EXPECT_EQ(t.GetLocalPosition(), glm::vec3(3, 0, 2));
    // An empty optional, or an argument left out, keeps that component: (3, 0, 2) becomes (3, 4,
    // 2), and the next call adds 1 to z.
    TPE::SetLocalPosition(t, std::nullopt, 4);
    TPE::AddLocalPosition(t, std::nullopt, std::nullopt, 1);
    EXPECT_EQ(t.GetLocalPosition(), glm::vec3(3, 4, 3));

    GameObject& other = engine.CreateGameObject("other");
    // The child is now at world (13, 4, 3), so this object differs from it in z alone, by 2. The
    // point used in the last check is 3 away.
    other.GetTransform().SetPosition({13, 4, 3 + 2});
    EXPECT_FLOAT_EQ(TE::Distance(child, other), 2.0f);
    EXPECT_FLOAT_EQ(TE::Distance(t, glm::vec3(13, 4, 0)), 3.0f);
}

// GetClosestHit is a template, and a type with a distance member is enough for it here.
struct Hit {
    float distance;
};

TEST(SmallExtensionsTest, ClosestHitColourAlphaAndComponentIfNeeded) {
    // The count limits how many entries are looked at: with 3 the nearest is 2, with 4 the last
    // entry wins. The result refers into the array, so addresses can be compared.
    const Hit hits[] = {{4}, {2}, {2}, {1}};
    EXPECT_EQ(&KeldoGames::PhysicsExtensions::GetClosestHit<Hit>(hits, 3), &hits[1]);  // earliest of a tie
    EXPECT_EQ(&KeldoGames::PhysicsExtensions::GetClosestHit<Hit>(hits, 4), &hits[3]);
    EXPECT_EQ(&KeldoGames::PhysicsExtensions::GetClosestHit<Hit>(hits, 1), &hits[0]);
    // A count of 0 still returns the first entry, so the array needs at least one element and a
    // caller has to check the count itself.
    EXPECT_EQ(&KeldoGames::PhysicsExtensions::GetClosestHit<Hit>(hits, 0), &hits[0]);

    EXPECT_EQ(KeldoGames::ColorExtensions::GetChangedAlpha({0.2f, 0.4f, 0.6f, 1.0f}, 0.5f),
              platform::Color(0.2f, 0.4f, 0.6f, 0.5f));

    Engine engine;
    GameObject& object = engine.CreateGameObject("object");
    struct Marker : platform::Component {};
    Marker& first = KeldoGames::ComponentExtension::AddComponentIfNeeded<Marker>(object);
    // The second call finds the component already there and returns it instead of adding another.
    EXPECT_EQ(&KeldoGames::ComponentExtension::AddComponentIfNeeded<Marker>(object), &first);
    EXPECT_EQ(object.GetComponents<Marker>().size(), 1u);
}

TEST(SmallExtensionsTest, MaterialAlphaKeepsTheColourAndADetachedEffectStaysPutThenGoes) {
    platform::Material material("glass", platform::Color(0.2f, 0.4f, 0.6f, 1.0f));
    // This overload changes the material in place, while the one taking a colour returns a changed
    // colour.
    KeldoGames::MaterialExtension::SetAlpha(material, 0.25f);
    EXPECT_EQ(material.GetColor(), platform::Color(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_EQ(KeldoGames::MaterialExtension::SetAlpha(platform::Color(1.0f, 0.0f, 0.0f, 1.0f), 0.0f),
              platform::Color(1.0f, 0.0f, 0.0f, 0.0f));

    Engine engine;  // 1/60 s frames
    GameObject& rocket = engine.CreateGameObject("rocket");
    rocket.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    GameObject& trail = engine.CreateGameObject("trail", &rocket.GetTransform());
    trail.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto& effect = trail.AddComponent<platform::ParticleSystem>();
    // The effect leaves its parent but keeps its world position, (10, 0, 0) + (0, 1, 0) = (10, 1,
    // 0), so moving the rocket afterwards does not drag it along. Particles exist at once, before
    // a frame has run.
    KeldoGames::ParticleExtension::PlayDetached(effect, 0.5f);
    EXPECT_EQ(trail.GetTransform().GetParent(), nullptr);
    EXPECT_EQ(trail.GetTransform().GetPosition(), glm::vec3(10.0f, 1.0f, 0.0f));
    EXPECT_GT(effect.ParticleCount(), 0u);
    rocket.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(trail.GetTransform().GetPosition(), glm::vec3(10.0f, 1.0f, 0.0f));

    // A handle can be asked whether its object still exists, whereas trail and effect must not be
    // used once the object is destroyed.
    platform::Ref<GameObject> handle(trail);
    engine.RunFrames(29);  // 29/60 s: not yet
    EXPECT_TRUE(handle);
    // Frame 31 is at about 0.517 s, past the half second. Frame 30 would fall right on the limit,
    // where rounding could decide.
    engine.RunFrames(2);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(platform::Ref<GameObject>(rocket));
}

}  // namespace
