// Capsule pairs: the surface distance the algorithm decides by, and a
// manifold held only while two capsules are within touching distance.
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/CapsulePairAlgorithm.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

btTransform Pose(btVector3 at, btVector3 axis = {0, 0, 0}, float degrees = 0.0f) {
    btQuaternion turn = degrees == 0.0f ? btQuaternion::getIdentity() : btQuaternion(axis, btRadians(degrees));
    return btTransform(turn, at);
}

TEST(CapsulePairGap, SurfaceDistanceOverTheSegments) {
    btCapsuleShape unit(0.2f, 1.0f);  // radius 0.2, segment 1 long, along y
    btCapsuleShape ball(0.2f, 0.0f);  // no segment: a sphere
    const btTransform a = Pose({0, 0, 0});
    struct Case {
        const char* what;
        btCapsuleShape* other;
        btTransform pose;
        float gap;
    };
    const Case cases[] = {
        {"side by side", &unit, Pose({1, 0.3f, 0}), 0.6f},
        {"end to end", &unit, Pose({0, 2, 0}), 0.6f},
        {"crossing in front", &unit, Pose({0, 0, 1}, {0, 0, 1}, 90), 0.6f},
        {"lying above the end", &unit, Pose({0, 2, 0}, {0, 0, 1}, 90), 1.1f},
        {"lying beside, end on", &unit, Pose({2, 0, 0}, {0, 0, 1}, 90), 1.1f},
        {"diagonal past the middle", &unit, Pose({0.5f, 0, -0.5f}, {1, 0, -1}, 90), 0.70711f - 0.4f},
        {"overlapping", &unit, Pose({0.3f, 0, 0}), -0.1f},
        {"a sphere off the end", &ball, Pose({0.3f, 0.9f, 0}), 0.5f - 0.4f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CapsulePairAlgorithm::Gap(unit, a, *c.other, c.pose), c.gap, 1e-4f) << c.what;
        EXPECT_NEAR(CapsulePairAlgorithm::Gap(*c.other, c.pose, unit, a), c.gap, 1e-4f) << c.what << ", swapped";
    }
}

class CapsulePairTest : public PhysicsFixture {
protected:
    GameObject& Capsule(const std::string& name, glm::vec3 at, glm::quat turn = glm::quat(1, 0, 0, 0)) {
        GameObject& go = Make(name, at);
        go.GetTransform().SetRotation(turn);
        go.AddComponent<Rigidbody>();
        auto& c = go.AddComponent<CapsuleCollider>();
        c.SetRadius(0.2f);
        c.SetHeight(1.4f);  // end to end: a segment of 1
        return go;
    }
    // Bullet's objects carry their collider.
    static bool Is(const btCollisionObject* o, GameObject& go) {
        return o && o->getUserPointer() == static_cast<Collider*>(go.GetComponent<CapsuleCollider>());
    }
    static bool Same(const btCollisionObject* x, const btCollisionObject* y, GameObject& a, GameObject& b) {
        return (Is(x, a) && Is(y, b)) || (Is(x, b) && Is(y, a));
    }
    bool Paired(GameObject& a, GameObject& b) {
        btOverlappingPairCache& pairs = *physics().World().getBroadphase()->getOverlappingPairCache();
        for (int i = 0; i < pairs.getNumOverlappingPairs(); ++i) {
            const btBroadphasePair& p = pairs.getOverlappingPairArrayPtr()[i];
            const auto* x = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
            const auto* y = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
            if (Same(x, y, a, b)) return true;
        }
        return false;
    }
    // -1 without a manifold for the pair, else its contact points.
    int Manifold(GameObject& a, GameObject& b) {
        btDispatcher& d = *physics().World().getDispatcher();
        for (int i = 0; i < d.getNumManifolds(); ++i) {
            const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
            if (Same(m->getBody0(), m->getBody1(), a, b)) return m->getNumContacts();
        }
        return -1;
    }
};

// Two capsules falling side by side: their bounds overlap all the way down,
// their surfaces are 0.3 apart. Then one is moved against the other, and
// away again.
TEST_F(CapsulePairTest, AManifoldOnlyWhileTheCapsulesTouch) {
    GameObject& a = Capsule("A", {0, 5, 0});
    // Across the diagonal of A's bounds, 0.707 from its axis.
    GameObject& b = Capsule("B", {0.5f, 5, -0.5f}, glm::angleAxis(glm::radians(90.0f), glm::normalize(glm::vec3(1, 0, -1))));
    auto& log = NewLog();
    Record(a, log);
    Step(3);
    ASSERT_TRUE(Paired(a, b)) << "the broadphase pairs them";
    EXPECT_EQ(Manifold(a, b), -1) << "apart: no manifold";
    EXPECT_TRUE(log.empty());

    // Moved into A's side: a contact, and A hears of it.
    glm::vec3 at = a.GetTransform().GetPosition();
    b.GetTransform().SetPosition(at + glm::vec3(0.25f, 0, -0.25f));
    Step();
    EXPECT_GT(Manifold(a, b), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"collide B"}));

    // Teleported clear (still within the bounds): the manifold goes.
    at = a.GetTransform().GetPosition();
    b.GetTransform().SetPosition(at + glm::vec3(0.5f, 0, -0.5f));
    b.GetComponent<Rigidbody>()->SetVelocity(a.GetComponent<Rigidbody>()->GetVelocity());
    Step(3);
    ASSERT_TRUE(Paired(a, b));
    EXPECT_EQ(Manifold(a, b), -1);
}

// A stack still stands on capsule contacts: a lying capsule dropped on
// another rests on it at the sum of their radii.
TEST_F(CapsulePairTest, ACapsuleRestsOnAnother) {
    GameObject& base = Make("Base", {0, 0, 0});
    auto& baseShape = base.AddComponent<CapsuleCollider>();  // static
    baseShape.SetRadius(0.2f);
    baseShape.SetHeight(1.4f);
    baseShape.SetDirection(0);  // lying along x
    GameObject& top = Capsule("Top", {0, 1.0f, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));  // along z
    StepSeconds(2.0f);
    EXPECT_NEAR(top.GetTransform().GetPosition().y, 0.4f, 0.02f);
    EXPECT_NEAR(top.GetTransform().GetPosition().x, 0.0f, 0.05f);
}

}  // namespace
}  // namespace physics_test
