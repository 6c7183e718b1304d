// The scenery props: what each is made of, the layer it sits on, and what
// bumps into it.
#include <gtest/gtest.h>

#include <set>

#include "app/prefabs/Props.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"

namespace {

using namespace platform;

TEST(PropsTest, EveryKindIsAStaticBoxOnThePropLayerWithSharedMaterials) {
    Engine engine;
    const int prop = LayerMask::NameToLayer("Prop");
    ASSERT_EQ(prop, 13);
    std::set<std::string> names;
    for (PropKind kind : Props::AllKinds()) {
        SCOPED_TRACE(Props::Name(kind));
        EXPECT_TRUE(names.insert(Props::Name(kind)).second);
        EXPECT_EQ(Props::FindKind(Props::Name(kind)), kind);
        GameObject& a = engine.Instantiate(Props::MakePrefab(kind));
        GameObject& b = engine.Instantiate(Props::MakePrefab(kind));
        EXPECT_EQ(a.GetLayer(), prop);
        EXPECT_EQ(a.GetComponents<BoxCollider>().size(), 1u);
        EXPECT_EQ(a.GetComponentInChildren<Rigidbody>(), nullptr);
        auto ra = a.GetComponents<MeshRenderer>();
        auto rb = b.GetComponents<MeshRenderer>();
        ASSERT_GE(ra.size(), 2u);
        ASSERT_EQ(ra.size(), rb.size());
        // Two of a kind draw with the same materials, so they batch.
        for (std::size_t i = 0; i < ra.size(); ++i)
            EXPECT_EQ(ra[i]->GetSharedMaterial(), rb[i]->GetSharedMaterial());
        // The collider stands on the ground and inside what the prop covers.
        const BoxCollider& box = *a.GetComponent<BoxCollider>();
        EXPECT_NEAR(box.GetCenter().y - box.GetSize().y / 2, 0.0f, 1e-6f);
        EXPECT_LE(box.GetSize().x / 2, Props::Footprint(kind).x + 1e-4f);
        EXPECT_LE(box.GetSize().z / 2, Props::Footprint(kind).y + 1e-4f);
    }
    EXPECT_FALSE(Props::FindKind("Tree"));
    // A colour of its own changes the main piece only, shared again per colour.
    GameObject& red = engine.Instantiate(Props::MakePrefab(PropKind::Car, Color(1, 0, 0)));
    GameObject& plain = engine.Instantiate(Props::MakePrefab(PropKind::Car));
    auto r = red.GetComponents<MeshRenderer>();
    auto p = plain.GetComponents<MeshRenderer>();
    EXPECT_EQ(r[0]->GetSharedMaterial(), Props::SharedMaterial(Color(1, 0, 0)));
    EXPECT_NE(r[0]->GetSharedMaterial(), p[0]->GetSharedMaterial());
    EXPECT_EQ(r[1]->GetSharedMaterial(), p[1]->GetSharedMaterial());
}

// Ragdolls, balls and plain bodies bump into props; the hole's volumes and
// the figures falling into it pass through them.
TEST(PropsTest, RagdollsLandOnAPropWhileFallenFiguresPassThrough) {
    Engine engine;
    engine.Instantiate(Props::MakePrefab(PropKind::Crate));  // 1 tall at the origin
    struct Case {
        const char* layer;
        bool stopped;
    };
    const Case cases[] = {{"Target", true}, {"Ball", true}, {"Default", true},
                          {"TargetInHole", false}, {"Hole", false}, {"Collected", false}};
    std::vector<std::pair<const Case*, GameObject*>> bodies;
    float x = -0.3f;
    for (const Case& c : cases) {
        GameObject& body = engine.CreateGameObject(c.layer);
        body.SetLayer(LayerMask::NameToLayer(c.layer));
        ASSERT_GE(body.GetLayer(), 0) << c.layer;
        body.GetTransform().SetPosition({x, 2.0f, 0.0f});
        x += 0.12f;
        body.AddComponent<BoxCollider>().SetSize(glm::vec3(0.1f));
        body.AddComponent<Rigidbody>();
        bodies.emplace_back(&c, &body);
    }
    // Bodies in the same place would meet each other: keep them apart.
    for (auto& [ca, a] : bodies)
        for (auto& [cb, b] : bodies)
            if (a != b) Collider::IgnoreCollision(*a->GetComponent<BoxCollider>(), *b->GetComponent<BoxCollider>());
    engine.RunFrames(90);
    for (auto& [c, body] : bodies) {
        const float y = body->GetTransform().GetPosition().y;
        if (c->stopped) {
            EXPECT_NEAR(y, 1.05f, 0.03f) << c->layer;
        } else {
            EXPECT_LT(y, 0.5f) << c->layer;
        }
    }
}

// What a placed prop covers follows its turn and scale, as its transform does.
TEST(PropsTest, CoverFollowsTheTransform) {
    Engine engine;
    PropPlacement car{PropKind::Car, {3.0f, -2.0f}, 35.0f, 1.5f, {}};
    GameObject& scenery = engine.Instantiate(Props::MakeScenery("street", {car}));
    const Transform& t = *scenery.GetTransform().GetChild(0);
    const glm::vec2 half = Props::Footprint(PropKind::Car);
    for (glm::vec2 corner : {glm::vec2(half.x, half.y), glm::vec2(-half.x, half.y), glm::vec2(half.x, -half.y)}) {
        const glm::vec3 inside = t.TransformPoint({corner.x * 0.95f, 0.0f, corner.y * 0.95f});
        const glm::vec3 outside = t.TransformPoint({corner.x * 1.05f, 0.0f, corner.y * 1.05f});
        EXPECT_TRUE(Props::Covers(car, {inside.x, inside.z}, 0.0f));
        EXPECT_FALSE(Props::Covers(car, {outside.x, outside.z}, 0.0f));
        EXPECT_TRUE(Props::Covers(car, {outside.x, outside.z}, 0.2f));
    }
    EXPECT_NE(t.GetGameObject().GetComponent<BlobShadow>(), nullptr);
}

}  // namespace
