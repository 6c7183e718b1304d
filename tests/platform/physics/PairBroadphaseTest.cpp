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

// Bullet's own pool of pair algorithms made small, so that its overflow is used too.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
    return info;
}

struct World {
    btDefaultCollisionConfiguration config{SmallPools()};
    platform::bullet::PooledDispatcher dispatcher{&config};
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
        // Every two leaves that meet, and whose layers do, have their pair.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            btBroadphaseProxy* a = objects[i]->getBroadphaseHandle();
            for (std::size_t j = i + 1; a && j < objects.size(); ++j) {
                btBroadphaseProxy* b = objects[j]->getBroadphaseHandle();
                if (!b || !cache.needsBroadphaseCollision(a, b)) continue;
                if (!Intersect(static_cast<btDbvtProxy*>(a)->leaf->volume, static_cast<btDbvtProxy*>(b)->leaf->volume))
                    continue;
                ASSERT_NE(cache.findPair(a, b), nullptr) << "objects " << i << " and " << j << " meet, no pair";
            }
        }
        EXPECT_EQ(world.getNumCollisionObjects(), live);
        // The tree holds each proxy's leaf once, linked both ways, every
        // node's bounds around its children's.
        int leaves = 0;
        ExpectSubtree(broadphase.m_sets[0].m_root, nullptr, leaves);
        EXPECT_EQ(leaves, live);
        EXPECT_EQ(broadphase.m_sets[0].m_leaves, live);
    }
    void ExpectSubtree(const btDbvtNode* n, const btDbvtNode* parent, int& leaves) {
        if (!n) return;
        ASSERT_EQ(n->parent, parent);
        if (n->isleaf()) {
            ++leaves;
            ASSERT_EQ(static_cast<const btDbvtProxy*>(n->data)->leaf, n);
            return;
        }
        for (const btDbvtNode* child : n->childs) {
            EXPECT_TRUE(n->volume.Contain(child->volume));
            ExpectSubtree(child, n, leaves);
        }
    }
};

TEST(PairBroadphase, EachProxyListsExactlyItsPairsThroughAddRemoveMoveAndRefilter) {
    platform::bullet::InstallAllocator();
    {
        World w(40);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(-3.0f, 3.0f), step(-0.15f, 0.15f);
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
            switch (rng() % 6) {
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
                case 5:  // a step, often just out of its leaf's margin
                    if (!in) break;
                    w.Place(i, o->getWorldTransform().getOrigin() + btVector3(step(rng), step(rng), step(rng)));
                    w.world.updateSingleAabb(o);
                    break;
            }
            w.ExpectConsistent();
        }
        // Proxies that left are kept and handed out again.
        EXPECT_GT(w.broadphase.SpareProxies(), 0);
        // Letting go with some still in the world (their nodes stay), then with
        // none; each time the world fills again.
        for (const int keep : {20, 0}) {
            SCOPED_TRACE(keep);
            for (int i = keep; i < 40; ++i) {
                if (!w.in[static_cast<std::size_t>(i)]) continue;
                w.world.removeCollisionObject(w.objects[static_cast<std::size_t>(i)].get());
                w.in[static_cast<std::size_t>(i)] = false;
            }
            w.broadphase.ReleaseSpare();
            EXPECT_EQ(w.broadphase.SpareProxies(), 0);
            for (int i = 0; i < 40; ++i) {
                if (w.in[static_cast<std::size_t>(i)]) continue;
                w.world.addCollisionObject(w.objects[static_cast<std::size_t>(i)].get());
                w.in[static_cast<std::size_t>(i)] = true;
            }
            w.world.performDiscreteCollisionDetection();
            w.ExpectConsistent();
            for (int i = 0; i < 40; ++i) w.world.removeCollisionObject(w.objects[static_cast<std::size_t>(i)].get());
            for (int i = 0; i < 40; ++i) w.world.addCollisionObject(w.objects[static_cast<std::size_t>(i)].get());
        }
    }
}

// A pair the filter turned down while two leaves met is made when one of
// them moves next after the filter lets it pass, however small the move.
TEST(PairBroadphase, APairTheFilterLetsPassAgainComesWithTheNextMove) {
    platform::bullet::InstallAllocator();
    struct Apart final : btOverlapFilterCallback {
        bool on = true;
        bool needBroadphaseCollision(btBroadphaseProxy*, btBroadphaseProxy*) const override { return !on; }
    } apart;
    World w(2);
    w.cache.setOverlapFilterCallback(&apart);
    for (int i = 0; i < 2; ++i) {
        w.Place(i, btVector3(0.5f * float(i), 0.0f, 0.0f));
        w.world.addCollisionObject(w.objects[static_cast<std::size_t>(i)].get());
        w.in[static_cast<std::size_t>(i)] = true;
    }
    btCollisionObject& mover = *w.objects[0];
    auto nudge = [&](float x) {
        w.Place(0, btVector3(x, 0.0f, 0.0f));  // past the leaf's margin, still over the other
        w.world.updateSingleAabb(&mover);
    };
    nudge(-0.1f);
    EXPECT_EQ(w.cache.getNumOverlappingPairs(), 0);
    apart.on = false;
    PairBroadphase::LookUpAllNextMove(mover.getBroadphaseHandle());
    nudge(-0.2f);
    EXPECT_EQ(w.cache.getNumOverlappingPairs(), 1);
    w.ExpectConsistent();
}

// Parts of a ragdoll leave the world and come back many times a level: once
// the world has held that many, doing it again allocates nothing in Bullet
// (proxies, tree nodes, pairs, their algorithms past the pool, manifolds).
TEST(PairBroadphase, LeavingAndComingBackAgainAllocatesNothing) {
    platform::bullet::InstallAllocator();
    World w(30);
    for (int i = 0; i < 30; ++i) {
        w.Place(i, btVector3(0.5f * float(i % 6), 0.0f, 0.5f * float(i / 6)));
        w.world.addCollisionObject(w.objects[static_cast<std::size_t>(i)].get());
        w.in[static_cast<std::size_t>(i)] = true;
    }
    auto cycle = [&] {
        for (int i = 0; i < 30; i += 2) w.world.removeCollisionObject(w.objects[static_cast<std::size_t>(i)].get());
        w.world.performDiscreteCollisionDetection();
        for (int i = 0; i < 30; i += 2) w.world.addCollisionObject(w.objects[static_cast<std::size_t>(i)].get());
        for (int i = 1; i < 30; i += 3) {
            w.Place(i, btVector3(0.5f * float(i % 6), 5.0f, 0.5f * float(i / 6)));  // a jump and back
            w.world.updateSingleAabb(w.objects[static_cast<std::size_t>(i)].get());
            w.Place(i, btVector3(0.5f * float(i % 6), 0.0f, 0.5f * float(i / 6)));
            w.world.updateSingleAabb(w.objects[static_cast<std::size_t>(i)].get());
        }
        w.world.performDiscreteCollisionDetection();
    };
    cycle();
    const auto before = platform::bullet::PooledAllocations();
    for (int n = 0; n < 5; ++n) cycle();
    EXPECT_EQ(platform::bullet::PooledAllocations() - before, 0u);
    EXPECT_GT(w.cache.getNumOverlappingPairs(), 30);
    w.ExpectConsistent();
}

}  // namespace
