#pragma once
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace platform::bullet {

// Bullet's pair cache finds one proxy's pairs by walking all of them: each
// collider that left the world, changed layer or was refiltered cost two
// walks over every pair of a crowd (thousands of them). This cache also keeps
// each proxy's pairs in a list of its own, so those changes cost what the
// proxy's own pairs cost. It serves only the PairBroadphase below, whose
// proxies carry the lists' heads.
ATTRIBUTE_ALIGNED16(class) ProxyPairCache final : public btHashedOverlappingPairCache {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    // A pair met again (each step, for every proxy that moved) is found before
    // it is filtered: it passed the filter when it was made, and a failed
    // filter would not remove it anyway.
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    // Pairs of one proxy, by its list (for tests and checks).
    int PairsOf(const btBroadphaseProxy& proxy) const;

private:
    // One pair's place in the lists of both its proxies.
    struct Link {
        btBroadphaseProxy* ends[2];
        int next[2];
        int prev[2];
    };
    int NewLink(btBroadphaseProxy* a, btBroadphaseProxy* b);
    void DropLink(int link);
    static int Side(const Link& l, const btBroadphaseProxy* p) { return l.ends[0] == p ? 0 : 1; }

    std::vector<Link> _links;
    int _freeLink = -1;
};

// btDbvtBroadphase whose proxies list their pairs (see ProxyPairCache), kept
// in one tree whose nodes (ours, in blocks), like the proxies, are kept when
// they leave, for the next ones to come in. Bullet's two trees (one for what
// moved lately, one for the rest) move a proxy from one to the other whenever
// it starts or stops moving, and each move, like each proxy in or out,
// allocated tree nodes: a ragdoll's parts entering, leaving, waking and
// sleeping now allocate nothing once the level has had that many. Queries
// asked both trees anyway.
class PairBroadphase final : public btDbvtBroadphase {
public:
    explicit PairBroadphase(ProxyPairCache& cache);
    ~PairBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

    // A pair the filter turned down may pass now (a joint between two
    // bodies gone): the proxy's next move looks up every leaf it meets, not
    // only those outside where it was.
    static void LookUpAllNextMove(btBroadphaseProxy* proxy);

    // Frees the kept proxies and tree nodes (a level's crowd gone).
    void ReleaseSpare();
    int SpareProxies() const { return static_cast<int>(_spare.size()); }

    struct Proxy;

private:
    btDbvtNode* NewNode();
    void Insert(btDbvtNode* leaf);
    void Remove(btDbvtNode* leaf, bool leaves);
    void Move(btDbvtNode* leaf, const btDbvtVolume& volume);
    void FindPairs(Proxy& proxy, const btDbvtVolume* was);

    std::vector<Proxy*> _spare;
    std::vector<btDbvtNode*> _spareNodes;
    static constexpr int NodesPerBlock = 256;
    std::vector<btDbvtNode*> _nodeBlocks;
    int _blockUsed = NodesPerBlock;  // nodes handed out of the last block
};

}  // namespace platform::bullet
