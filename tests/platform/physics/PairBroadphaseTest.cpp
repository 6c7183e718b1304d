// The broadphase's per-proxy pair lists against the pair array itself, under
// a random run of what the game does to colliders: in, out, moved, refiltered.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/BulletMemory.h"
#include "platform/physics/PairBroadphase.h"

namespace {

using platform::bullet::PairBroadphase;
using platform::bullet::ProxyPairCache;

struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    ProxyPairCache cache;
    PairBroadphase broadphase{cache};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btSphereShape sphere{0.6f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<bool> in;

    explicit World(int n) {
        for (int i = 0; i < n; ++i) {
            auto& o = objects.emplace_back(std::make_unique<btCollisionObject>());
            o->setCollisionShape(&sphere);
            in.push_back(false);
        }
    }
    ~World() {
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (in[i]) world.removeCollisionObject(objects[i].get());
    }
    void Place(int i, btVector3 at) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(at);
        objects[static_cast<std::size_t>(i)]->setWorldTransform(t);
    }

    // Every pair names two proxies in the world, each proxy's list holds
    // exactly the pairs that name it, and every pair is found by its proxies.
    void ExpectConsistent() {
        std::map<const btBroadphaseProxy*, int> named;
        btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
        for (int p = 0; p < pairs.size(); ++p) {
            ++named[pairs[p].m_pProxy0];
            ++named[pairs[p].m_pProxy1];
            ASSERT_EQ(cache.findPair(pairs[p].m_pProxy1, pairs[p].m_pProxy0), &pairs[p]);
        }
        int live = 0;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
            ASSERT_EQ(proxy != nullptr, bool(in[i]));
            if (!proxy) continue;
            ++live;
            EXPECT_EQ(cache.PairsOf(*proxy), named.count(proxy) ? named[proxy] : 0) << "object " << i;
            named.erase(proxy);
        }
        EXPECT_TRUE(named.empty()) << named.size() << " pairs name a proxy that left";
        EXPECT_EQ(world.getNumCollisionObjects(), live);
    }
};

TEST(PairBroadphase, EachProxyListsExactlyItsPairsThroughAddRemoveMoveAndRefilter) {
    platform::bullet::InstallAllocator();
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "deferred" : "immediate");
        World w(40);
        w.broadphase.m_deferedcollide = deferred;
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(-3.0f, 3.0f);
        auto anywhere = [&] { return btVector3(coord(rng), coord(rng) * 0.3f, coord(rng)); };
        for (int i = 0; i < 40; ++i) {
            w.Place(i, anywhere());
            w.world.addCollisionObject(w.objects[static_cast<std::size_t>(i)].get());
            w.in[static_cast<std::size_t>(i)] = true;
        }
        w.world.performDiscreteCollisionDetection();  // pairs with algorithms and manifolds
        ASSERT_GT(w.cache.getNumOverlappingPairs(), 40);
        w.ExpectConsistent();
        for (int op = 0; op < 600 && !testing::Test::HasFailure(); ++op) {
            const int i = static_cast<int>(rng() % 40);
            btCollisionObject* o = w.objects[static_cast<std::size_t>(i)].get();
            const bool in = w.in[static_cast<std::size_t>(i)];
            switch (rng() % 5) {
                case 0:  // leaves or comes back
                    if (in) w.world.removeCollisionObject(o);
                    else w.world.addCollisionObject(o);
                    w.in[static_cast<std::size_t>(i)] = !in;
                    break;
                case 1:  // moves
                    if (!in) break;
                    w.Place(i, anywhere());
                    w.world.updateSingleAabb(o);
                    break;
                case 2:  // another layer: a new proxy, pairs found again
                    if (!in) break;
                    o->getBroadphaseHandle()->m_collisionFilterGroup = int(1u << (rng() % 3));
                    o->getBroadphaseHandle()->m_collisionFilterMask = int(rng() % 8);
                    w.world.refreshBroadphaseProxy(o);
                    break;
                case 3:  // its pairs lose their algorithms, keep their place
                    if (in) w.cache.cleanProxyFromPairs(o->getBroadphaseHandle(), &w.dispatcher);
                    break;
                case 4: w.world.performDiscreteCollisionDetection(); break;
            }
            w.ExpectConsistent();
        }
        // Proxies that left are kept and handed out again.
        EXPECT_GT(w.broadphase.SpareProxies(), 0);
    }
}

}  // namespace
