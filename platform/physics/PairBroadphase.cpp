#include "platform/physics/PairBroadphase.h"

#include <new>

namespace platform::bullet {

struct PairBroadphase::Proxy : btDbvtProxy {
    Proxy(const btVector3& min, const btVector3& max, void* user, int group, int mask)
        : btDbvtProxy(min, max, user, group, mask) {}
    int firstLink = -1;  // head of this proxy's pairs in ProxyPairCache
    bool lookUpAll = false;  // its next move looks up every leaf it meets
};

namespace {

using Proxy = PairBroadphase::Proxy;

Proxy& Listed(btBroadphaseProxy* p) { return *static_cast<Proxy*>(p); }
const Proxy& Listed(const btBroadphaseProxy* p) { return *static_cast<const Proxy*>(p); }

// A node's place under its parent.
int IndexOf(const btDbvtNode* node) { return node->parent->childs[1] == node ? 1 : 0; }

// Every two leaves that meet have their pair, unless the filter turned it
// down: a leaf put in meets the whole tree, and a leaf that moves can only
// meet new leaves outside where it was. Those it met there already are
// counted (the cleanup's share of pairs per step goes by this count) but not
// looked up again, so a pile that moves every step costs box tests, not
// thousands of hash lookups.
struct NewPairs final : btDbvt::ICollide {
    btDbvtBroadphase& broadphase;
    btDbvtProxy& proxy;
    const btDbvtVolume* was;  // where the moved leaf was, or none
    NewPairs(btDbvtBroadphase& b, btDbvtProxy& p, const btDbvtVolume* before) : broadphase(b), proxy(p), was(before) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        ++broadphase.m_newpairs;
        if (was && Intersect(a->volume, *was)) return;
        broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                                   static_cast<btDbvtProxy*>(b->data));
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
    // Layers that never meet have no pair to find (a change of layer makes a new proxy).
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return nullptr;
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

PairBroadphase::~PairBroadphase() {
    // The nodes are ours, in blocks: Bullet's tree must not free them one by one.
    m_sets[0].m_root = nullptr;
    for (Proxy* p : _spare) btAlignedFree(p);
    for (btDbvtNode* block : _nodeBlocks) btAlignedFree(block);
}

void PairBroadphase::ReleaseSpare() {
    for (Proxy* p : _spare) btAlignedFree(p);
    std::vector<Proxy*>().swap(_spare);
    // Nodes go back with their blocks, once the tree holds none of them.
    if (m_sets[0].m_root) return;
    for (btDbvtNode* block : _nodeBlocks) btAlignedFree(block);
    std::vector<btDbvtNode*>().swap(_nodeBlocks);
    std::vector<btDbvtNode*>().swap(_spareNodes);
    _blockUsed = NodesPerBlock;
}

// Nodes sit side by side in blocks of their own: a query walks a few dozen
// of them, and scattered among other blocks of their size each was a miss.
btDbvtNode* PairBroadphase::NewNode() {
    if (!_spareNodes.empty()) {
        btDbvtNode* n = _spareNodes.back();
        _spareNodes.pop_back();
        return n;
    }
    if (_blockUsed == NodesPerBlock) {
        _nodeBlocks.push_back(static_cast<btDbvtNode*>(btAlignedAlloc(sizeof(btDbvtNode) * NodesPerBlock, 64)));
        _blockUsed = 0;
    }
    return new (_nodeBlocks.back() + _blockUsed++) btDbvtNode();
}

// Bullet's own insertion, with our nodes: down to the leaf nearest the new
// one, which the two share a new parent with; the bounds above grow to fit.
void PairBroadphase::Insert(btDbvtNode* leaf) {
    btDbvt& tree = m_sets[0];
    ++tree.m_leaves;
    btDbvtNode* root = tree.m_root;
    if (!root) {
        tree.m_root = leaf;
        leaf->parent = nullptr;
        return;
    }
    while (!root->isleaf()) root = root->childs[Select(leaf->volume, root->childs[0]->volume, root->childs[1]->volume)];
    btDbvtNode* prev = root->parent;
    btDbvtNode* node = NewNode();
    node->parent = prev;
    Merge(leaf->volume, root->volume, node->volume);
    if (prev) prev->childs[IndexOf(root)] = node;
    else tree.m_root = node;
    node->childs[0] = root;
    node->childs[1] = leaf;
    root->parent = node;
    leaf->parent = node;
    for (; prev && !prev->volume.Contain(node->volume); node = prev, prev = prev->parent)
        Merge(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
}

// Bullet's own removal: the sibling takes the parent's place, the bounds
// above shrink to fit; the parent is kept, and the leaf too when it leaves.
void PairBroadphase::Remove(btDbvtNode* leaf, bool leaves) {
    btDbvt& tree = m_sets[0];
    --tree.m_leaves;
    if (leaves) _spareNodes.push_back(leaf);
    if (leaf == tree.m_root) {
        tree.m_root = nullptr;
        return;
    }
    btDbvtNode* parent = leaf->parent;
    btDbvtNode* prev = parent->parent;
    btDbvtNode* sibling = parent->childs[1 - IndexOf(leaf)];
    if (prev) prev->childs[IndexOf(parent)] = sibling;
    else tree.m_root = sibling;
    sibling->parent = prev;
    _spareNodes.push_back(parent);
    for (; prev; prev = prev->parent) {
        const btDbvtVolume before = prev->volume;
        Merge(prev->childs[0]->volume, prev->childs[1]->volume, prev->volume);
        if (!NotEqual(before, prev->volume)) break;
    }
}

void PairBroadphase::Move(btDbvtNode* leaf, const btDbvtVolume& volume) {
    Remove(leaf, false);
    leaf->volume = volume;
    Insert(leaf);
}

void PairBroadphase::FindPairs(Proxy& proxy, const btDbvtVolume* was) {
    if (m_deferedcollide) return;
    if (proxy.lookUpAll) was = nullptr;
    proxy.lookUpAll = false;
    NewPairs found(*this, proxy, was);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy.leaf, found);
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
    proxy->m_uniqueId = ++m_gid;
    // Every proxy stays in the first tree, on no stage list: Bullet's step
    // then never moves one to the other tree.
    proxy->stage = 0;
    btDbvtNode* leaf = NewNode();
    leaf->volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    leaf->data = proxy;
    leaf->childs[1] = nullptr;
    Insert(leaf);
    proxy->leaf = leaf;
    FindPairs(*proxy, nullptr);
    return proxy;
}

void PairBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    Proxy* proxy = static_cast<Proxy*>(absproxy);
    Remove(proxy->leaf, true);
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    m_needcleanup = true;
    proxy->~Proxy();
    _spare.push_back(proxy);
}

// Bullet's update of a moved proxy, in the one tree: its leaf keeps a margin
// (and, with prediction, room in the direction it moves), so a small move
// inside it costs nothing; a larger one moves the leaf and looks for pairs.
void PairBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* /*dispatcher*/) {
    Proxy& proxy = *static_cast<Proxy*>(absproxy);
    const btDbvtVolume was = proxy.leaf->volume;
    btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved = true;
    ++m_updates_call;
    if (Intersect(proxy.leaf->volume, aabb)) {
        const btVector3 delta = aabbMin - proxy.m_aabbMin;
        btVector3 velocity((proxy.m_aabbMax - proxy.m_aabbMin) / 2 * m_prediction);
        for (int axis = 0; axis < 3; ++axis)
            if (delta[axis] < 0) velocity[axis] = -velocity[axis];
        // Bullet's update: out of its leaf's room, the leaf gets the margin and
        // the prediction, and goes in again from the root.
        moved = !proxy.leaf->volume.Contain(aabb);
        if (moved) {
            aabb.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
            aabb.SignedExpand(velocity);
            Move(proxy.leaf, aabb);
        }
    } else {
        Move(proxy.leaf, aabb);  // a jump: no margin
    }
    proxy.m_aabbMin = aabbMin;
    proxy.m_aabbMax = aabbMax;
    if (!moved) return;
    ++m_updates_done;
    m_needcleanup = true;
    FindPairs(proxy, &was);
}

void PairBroadphase::LookUpAllNextMove(btBroadphaseProxy* proxy) {
    if (proxy) Listed(proxy).lookUpAll = true;
}

}  // namespace platform::bullet
