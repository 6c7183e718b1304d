#include "platform/physics/PairBroadphase.h"

#include <new>

namespace platform::bullet {

struct PairBroadphase::Proxy : btDbvtProxy {
    Proxy(const btVector3& min, const btVector3& max, void* user, int group, int mask)
        : btDbvtProxy(min, max, user, group, mask) {}
    int firstLink = -1;  // head of this proxy's pairs in ProxyPairCache
};

namespace {

using Proxy = PairBroadphase::Proxy;

Proxy& Listed(btBroadphaseProxy* p) { return *static_cast<Proxy*>(p); }
const Proxy& Listed(const btBroadphaseProxy* p) { return *static_cast<const Proxy*>(p); }

// The broadphase's stage lists (a proxy's links[0] is the one before it).
void StageAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void StageRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0]) item->links[0]->links[1] = item->links[1];
    else list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

struct NewPairs final : btDbvt::ICollide {
    btDbvtBroadphase& broadphase;
    btDbvtProxy& proxy;
    NewPairs(btDbvtBroadphase& b, btDbvtProxy& p) : broadphase(b), proxy(p) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                                   static_cast<btDbvtProxy*>(b->data));
        ++broadphase.m_newpairs;
    }
    void Process(const btDbvtNode* n) override { Process(n, proxy.leaf); }
};

}  // namespace

// ---------------------------------------------------------------- pair cache

int ProxyPairCache::NewLink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    int id = _freeLink;
    if (id >= 0) {
        _freeLink = _links[static_cast<std::size_t>(id)].next[0];
    } else {
        id = static_cast<int>(_links.size());
        _links.emplace_back();
    }
    Link& l = _links[static_cast<std::size_t>(id)];
    l.ends[0] = a;
    l.ends[1] = b;
    for (int side = 0; side < 2; ++side) {
        Proxy& p = Listed(l.ends[side]);
        l.prev[side] = -1;
        l.next[side] = p.firstLink;
        if (p.firstLink >= 0) {
            Link& head = _links[static_cast<std::size_t>(p.firstLink)];
            head.prev[Side(head, &p)] = id;
        }
        p.firstLink = id;
    }
    return id;
}

void ProxyPairCache::DropLink(int id) {
    Link& l = _links[static_cast<std::size_t>(id)];
    for (int side = 0; side < 2; ++side) {
        Proxy& p = Listed(l.ends[side]);
        if (l.prev[side] >= 0) {
            Link& before = _links[static_cast<std::size_t>(l.prev[side])];
            before.next[Side(before, &p)] = l.next[side];
        } else {
            p.firstLink = l.next[side];
        }
        if (l.next[side] >= 0) {
            Link& after = _links[static_cast<std::size_t>(l.next[side])];
            after.prev[Side(after, &p)] = l.prev[side];
        }
    }
    l.ends[0] = l.ends[1] = nullptr;
    l.next[0] = _freeLink;
    _freeLink = id;
}

btBroadphasePair* ProxyPairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    if (btBroadphasePair* known = findPair(a, b)) return known;
    if (!needsBroadphaseCollision(a, b)) return nullptr;
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    if (pair) pair->m_internalTmpValue = NewLink(pair->m_pProxy0, pair->m_pProxy1);
    return pair;
}

void* ProxyPairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) {
    btBroadphasePair* pair = findPair(a, b);
    if (!pair) return nullptr;
    DropLink(pair->m_internalTmpValue);
    btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    return nullptr;
}

void ProxyPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    Proxy& p = Listed(proxy);
    while (p.firstLink >= 0) {
        const Link& l = _links[static_cast<std::size_t>(p.firstLink)];
        removeOverlappingPair(l.ends[0], l.ends[1], dispatcher);
    }
}

void ProxyPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    for (int id = Listed(proxy).firstLink; id >= 0;) {
        const Link& l = _links[static_cast<std::size_t>(id)];
        if (btBroadphasePair* pair = findPair(l.ends[0], l.ends[1])) cleanOverlappingPair(*pair, dispatcher);
        id = l.next[Side(l, proxy)];
    }
}

int ProxyPairCache::PairsOf(const btBroadphaseProxy& proxy) const {
    int n = 0;
    for (int id = Listed(&proxy).firstLink; id >= 0; ++n) {
        const Link& l = _links[static_cast<std::size_t>(id)];
        id = l.next[Side(l, &proxy)];
    }
    return n;
}

// ---------------------------------------------------------------- broadphase

PairBroadphase::PairBroadphase(ProxyPairCache& cache) : btDbvtBroadphase(&cache) {}

PairBroadphase::~PairBroadphase() { ReleaseSpare(); }

void PairBroadphase::ReleaseSpare() {
    for (Proxy* p : _spare) btAlignedFree(p);
    std::vector<Proxy*>().swap(_spare);
}

btBroadphaseProxy* PairBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                               void* userPtr, int group, int mask, btDispatcher* /*dispatcher*/) {
    void* room = nullptr;
    if (!_spare.empty()) {
        room = _spare.back();
        _spare.pop_back();
    } else {
        room = btAlignedAlloc(sizeof(Proxy), 16);
    }
    Proxy* proxy = new (room) Proxy(aabbMin, aabbMax, userPtr, group, mask);
    const btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    proxy->stage = m_stageCurrent;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = m_sets[0].insert(aabb, proxy);
    StageAppend(proxy, m_stageRoots[m_stageCurrent]);
    if (!m_deferedcollide) {
        NewPairs found(*this, *proxy);
        m_sets[0].collideTV(m_sets[0].m_root, aabb, found);
        m_sets[1].collideTV(m_sets[1].m_root, aabb, found);
    }
    return proxy;
}

void PairBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    Proxy* proxy = static_cast<Proxy*>(absproxy);
    m_sets[proxy->stage == STAGECOUNT ? 1 : 0].remove(proxy->leaf);
    StageRemove(proxy, m_stageRoots[proxy->stage]);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    m_needcleanup = true;
    proxy->~Proxy();
    _spare.push_back(proxy);
}

}  // namespace platform::bullet
