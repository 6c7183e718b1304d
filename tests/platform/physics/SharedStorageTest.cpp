// Bullet objects the physics shares or keeps for reuse: collision shapes
// shared between colliders of one size, joint constraints and overflow pair
// storage taken from blocks of our own.
#include <set>

#include <btBulletDynamicsCommon.h>

#include "PhysicsFixture.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ShapeCache.h"

namespace physics_test {
namespace {

class SharedStorageTest : public PhysicsFixture {
protected:
    const btCollisionObject* InWorld(const Collider& c) {
        btCollisionObjectArray& objects = physics().World().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
            if (objects[i]->getUserPointer() == &c) return objects[i];
        return nullptr;
    }
    const btCollisionShape* ShapeOf(const Collider& c) {
        const btCollisionObject* o = InWorld(c);
        return o ? o->getCollisionShape() : nullptr;
    }
    CapsuleCollider& Capsule(glm::vec3 position, float radius, float scale = 1.0f) {
        GameObject& go = Make("Capsule", position);
        go.GetTransform().SetLocalScale(glm::vec3(scale));
        go.AddComponent<Rigidbody>().SetKinematic(true);
        auto& c = go.AddComponent<CapsuleCollider>();
        c.SetRadius(radius);
        c.SetHeight(2.0f);
        return c;
    }
};

TEST_F(SharedStorageTest, CollidersShareAShapeOnlyAtTheSameSizeAndScale) {
    CapsuleCollider& a = Capsule({0, 5, 0}, 0.3f);
    CapsuleCollider& same = Capsule({10, 5, 0}, 0.3f);
    CapsuleCollider& scaled = Capsule({20, 5, 0}, 0.3f, 2.0f);
    CapsuleCollider& wider = Capsule({30, 5, 0}, 0.6f);
    // A sphere and a capsule of one radius differ in kind, not size.
    GameObject& ball = Make("Ball", {40, 5, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.3f);
    Step();
    ASSERT_TRUE(ShapeOf(a));
    EXPECT_EQ(ShapeOf(a), ShapeOf(same));
    const std::set<const btCollisionShape*> distinct{ShapeOf(a), ShapeOf(scaled), ShapeOf(wider),
                                                     ShapeOf(*ball.GetComponent<SphereCollider>())};
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_NEAR(static_cast<const btCapsuleShape*>(ShapeOf(scaled))->getRadius(), 0.6f, 1e-6f);

    // Resized, one gets a shape of its own at its new size; the other keeps its.
    const btCollisionShape* before = ShapeOf(a);
    same.SetRadius(0.4f);
    Step();
    EXPECT_EQ(ShapeOf(a), before);
    ASSERT_NE(ShapeOf(same), before);
    EXPECT_NEAR(static_cast<const btCapsuleShape*>(ShapeOf(same))->getRadius(), 0.4f, 1e-6f);
    EXPECT_NEAR(static_cast<const btCapsuleShape*>(before)->getRadius(), 0.3f, 1e-6f);

    // Rescaled with its object, likewise.
    a.GetTransform().SetLocalScale(glm::vec3(2.0f));
    Step();
    EXPECT_EQ(ShapeOf(a), ShapeOf(scaled));
}

// A collider waiting out of the world has its shape found over the next
// steps, not in the call (a load's figures ask all at once), and enters the
// world later with it; one destroyed while it waits is forgotten.
TEST_F(SharedStorageTest, PreparedColliderFindsItsShapeInTheStepsAfter) {
    auto waiting = [&](float radius) -> SphereCollider& {
        GameObject& go = Make("Part", {0, 5, 0});
        go.GetTransform().SetLocalScale(glm::vec3(1.5f));
        auto& c = go.AddComponent<SphereCollider>();
        c.SetEnabled(false);
        c.SetRadius(radius);
        c.PrepareShape();
        return c;
    };
    SphereCollider& part = waiting(0.37f);
    SphereCollider& gone = waiting(0.41f);
    const std::size_t before = physics().ShapesKept();
    engine().DestroyImmediate(gone.GetGameObject());
    Step();
    EXPECT_EQ(physics().ShapesKept(), before + 1);
    part.SetEnabled(true);
    Step();
    EXPECT_EQ(physics().ShapesKept(), before + 1);
    ASSERT_TRUE(ShapeOf(part));
    EXPECT_NEAR(static_cast<const btSphereShape*>(ShapeOf(part))->getRadius(), 0.37f * 1.5f, 1e-6f);
}

TEST_F(SharedStorageTest, CacheKeepsLetGoShapesUntilReleased) {
    ShapeCache cache;
    const ShapeKey box{ShapeKey::Type::Box, {0.5f, 0.5f, 0.5f}, 0.04f};
    ShapeKey otherMargin = box;
    otherMargin.margin = 0.02f;
    std::weak_ptr<btCollisionShape> watched;
    {
        auto held = cache.Get(box);
        watched = held;
        EXPECT_EQ(cache.Get(box), held);
        EXPECT_NE(cache.Get(otherMargin), held);
    }
    // Nobody holds them: kept for the next collider of that size...
    EXPECT_FALSE(watched.expired());
    auto keep = cache.Get(otherMargin);
    // ...until memory is released, when only what is held stays.
    cache.ReleaseUnused();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.Get(otherMargin), keep);
}

// A destroyed ragdoll's constraint room goes to the next one's joint, which
// acts with its own anchor, kind and limits.
TEST_F(SharedStorageTest, ConstraintReusedFromADestroyedFigureCarriesTheNewJoint) {
    struct Jointed {
        GameObject& upper;
        GameObject& lower;
        CharacterJoint& joint;
    };
    auto makeJointed = [&](glm::vec3 anchor, float swing) -> Jointed {
        GameObject& upper = Make("Upper", {0, 5, 0});
        upper.AddComponent<Rigidbody>().SetKinematic(true);
        upper.AddComponent<SphereCollider>().SetRadius(0.2f);
        GameObject& lower = Make("Lower", {0, 4, 0});
        lower.AddComponent<Rigidbody>().SetUseGravity(false);
        lower.AddComponent<SphereCollider>().SetRadius(0.2f);
        auto& joint = lower.AddComponent<CharacterJoint>();
        joint.anchor = anchor;
        joint.lowTwistLimit = -10.0f;
        joint.highTwistLimit = 50.0f;
        joint.swing1Limit = joint.swing2Limit = swing;
        joint.SetConnectedBody(upper.GetComponent<Rigidbody>());
        return {upper, lower, joint};
    };
    btDiscreteDynamicsWorld& world = physics().World();
    Jointed first = makeJointed({0, 0.5f, 0}, 0.0f);  // a hinge
    Step();
    ASSERT_TRUE(first.joint.IsActing());
    ASSERT_EQ(world.getNumConstraints(), 1);
    ASSERT_EQ(world.getConstraint(0)->getConstraintType(), HINGE_CONSTRAINT_TYPE);
    const void* room = world.getConstraint(0);
    engine().Destroy(first.upper);
    engine().Destroy(first.lower);
    Step();
    ASSERT_EQ(world.getNumConstraints(), 0);

    Jointed second = makeJointed({0, 0.25f, 0}, 30.0f);  // a cone and twist
    Step();
    ASSERT_TRUE(second.joint.IsActing());
    ASSERT_EQ(world.getNumConstraints(), 1);
    auto* cone = dynamic_cast<btConeTwistConstraint*>(world.getConstraint(0));
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(static_cast<const void*>(cone), room);
    EXPECT_EQ(&cone->getRigidBodyB(), btRigidBody::upcast(InWorld(*second.lower.GetComponent<SphereCollider>())));
    // Anchors in each body's frame: 0.25 above the lower body, 0.75 below the upper.
    EXPECT_NEAR(cone->getFrameOffsetB().getOrigin().y(), 0.25f, 1e-5f);
    EXPECT_NEAR(cone->getFrameOffsetA().getOrigin().y(), -0.75f, 1e-5f);
    EXPECT_NEAR(cone->getSwingSpan1(), glm::radians(30.0f), 1e-5f);
    EXPECT_NEAR(cone->getTwistSpan(), glm::radians(30.0f), 1e-5f);  // half of -10..50
    // It holds: pulled on, the lower body stays at its anchor's distance.
    second.lower.GetComponent<Rigidbody>()->AddForce({3, -3, 0}, ForceMode::VelocityChange);
    Step(30);
    const glm::vec3 anchorInWorld = second.lower.GetTransform().TransformPoint({0, 0.25f, 0});
    EXPECT_NEAR(glm::distance(anchorInWorld, glm::vec3(0, 4.25f, 0)), 0.0f, 0.05f);
}

TEST(BlockPoolTest, FreedItemsAreReusedAndReservedRoomNeedsNoNewBlock) {
    bullet::BlockPool pool(40, 4);
    EXPECT_EQ(pool.ItemSize(), 48u);  // rounded to Bullet's alignment
    pool.Reserve(6);
    const std::size_t reserved = pool.Capacity();
    EXPECT_GE(reserved, 6u);
    std::set<void*> items;
    for (int i = 0; i < 6; ++i) items.insert(pool.Allocate());
    EXPECT_EQ(items.size(), 6u);
    EXPECT_EQ(pool.Capacity(), reserved);
    for (void* item : items) EXPECT_TRUE(pool.Free(item));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(items.count(pool.Allocate())) << i;
    EXPECT_EQ(pool.Capacity(), reserved);
    int outside = 0;
    EXPECT_FALSE(pool.Free(&outside));
}

// Past Bullet's fixed pool of 4096 manifolds, ours serve the rest; all go
// back when the bodies leave, and a second pile as big meets without
// allocating.
TEST_F(SharedStorageTest, PileWithMoreManifoldsThanBulletsPoolComesAndGoes) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<GameObject*> pile;
        for (int i = 0; i < 100; ++i) {
            GameObject& go = Make("Ball", {0.01f * float(i % 10), 5.0f + 0.01f * float(i / 10), 0});
            go.AddComponent<Rigidbody>().SetUseGravity(false);
            go.AddComponent<SphereCollider>().SetRadius(1.0f);
            pile.push_back(&go);
        }
        const std::uint64_t before = bullet::PooledAllocations();
        Step();
        EXPECT_GT(physics().World().getDispatcher()->getNumManifolds(), 4096);
        if (round == 1) {
            EXPECT_EQ(bullet::PooledAllocations(), before);
        }
        for (GameObject* go : pile) engine().Destroy(*go);
        Step();
        EXPECT_EQ(physics().World().getDispatcher()->getNumManifolds(), 0);
    }
}

}  // namespace
}  // namespace physics_test
