#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/CapsuleBoxAlgorithm.h"
#include "platform/physics/CapsulePairAlgorithm.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/PairBroadphase.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Before main: no Bullet block may come from another allocator than the one
// that frees it.
[[maybe_unused]] const bool g_bulletAllocatorInstalled = (bullet::InstallAllocator(), true);

// The user pointer is set when a collider enters the world. The probe objects of the queries have
// none, so they come out as null here.
Collider* ColliderOf(const btCollisionObject* o) { return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr; }

// Puts the smaller serial in the high half, so the order of the two does not matter: (7, 3) and
// (3, 7) both give 3 << 32 | 7.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

// A component of an object being destroyed is not: its parts leave the world
// one by one, and none is put back in between.
bool Live(const Component& c) {
    return c.IsActiveAndEnabled() && !c.IsDestroyRequested() && !c.GetGameObject().IsDestroyRequested();
}

// Counts the ancestors, so a root has depth 0 and its child depth 1. WriteBack uses this to handle
// parents before children.
int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.GetParent(); p; p = p->GetParent()) ++depth;
    return depth;
}

// Longest ray or sweep we trace: Bullet works in floats, and a huge segment
// costs precision at the hit point.
constexpr float MaxQueryLength = 2000.0f;

// Bullet's solver keeps its working rows (a body, a contact, a friction
// direction, a joint row each) between steps, at the size of the largest
// island so far. They are empty between steps, so they can be let go.
// Bullet sizes some of them to the step at hand exactly (the bodies, the
// joints' rows, the solving orders), so a pile that grows by a body or a
// contact at a time reallocated nearly every time it grew: here each takes
// twice its room when it must grow, as the contact lists do in Bullet.
class ScratchReleasingSolver final : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override {
        int contacts = 0;  // at most one row each, and one or two friction rows
        for (int i = 0; i < numManifolds; ++i) contacts += manifolds[i]->getNumContacts();
        const int frictions = contacts * ((info.m_solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS) ? 2 : 1);
        const int rows = numConstraints * _rowsPerJoint;
        Headroom(m_tmpSolverBodyPool, numBodies + 1);
        Headroom(m_tmpConstraintSizesPool, numConstraints);
        Headroom(m_tmpSolverNonContactConstraintPool, rows);
        Headroom(m_orderNonContactConstraintPool, rows);
        Headroom(m_tmpSolverContactConstraintPool, contacts);
        Headroom(m_orderTmpConstraintPool, contacts);
        Headroom(m_tmpSolverContactFrictionConstraintPool, frictions);
        Headroom(m_orderFrictionConstraintPool, frictions);
        const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
        // The joints' rows are known once Bullet has asked each joint.
        if (numConstraints > 0) {
            const int perJoint = (m_tmpSolverNonContactConstraintPool.size() + numConstraints - 1) / numConstraints;
            _rowsPerJoint = std::max(_rowsPerJoint, perJoint);
        }
        return result;
    }

    // Bullet's array clear() gives the memory back, unlike that of std::vector, which keeps its
    // capacity. Must not run inside stepSimulation, where the solver is using these rows.
    void ReleaseScratch() {
        m_tmpSolverBodyPool.clear();
        m_tmpSolverContactConstraintPool.clear();
        m_tmpSolverNonContactConstraintPool.clear();
        m_tmpSolverContactFrictionConstraintPool.clear();
        m_tmpSolverContactRollingFrictionConstraintPool.clear();
        m_orderTmpConstraintPool.clear();
        m_orderNonContactConstraintPool.clear();
        m_orderFrictionConstraintPool.clear();
        m_tmpConstraintSizesPool.clear();
    }

private:
    template <class T>
    static void Headroom(btAlignedObjectArray<T>& pool, int need) {
        if (need > pool.capacity()) pool.reserve(std::max(need, 2 * pool.capacity()));
    }

    int _rowsPerJoint = 0;
};

// Bullet joins every two dynamic bodies whose bounds overlap into one island,
// and an island sleeps only as a whole: a crowd of knocked-down figures lying
// side by side stayed awake, every part of it, while one limb anywhere still
// twitched. Here the bodies of one rest group (a ragdoll) join each other as
// Bullet would, bodies of two groups never do, so each ragdoll sleeps on its
// own. A sleeping ragdoll that a body of another group touches wakes at once,
// as one in Bullet's island would.
class RestGroupIslands final : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        int index = 0;
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1.0f);
        }
        initUnionFind(index);
        btOverlappingPairCache* cache = world->getPairCache();
        const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
        for (int i = 0, n = cache->getNumOverlappingPairs(); i < n; ++i) {
            auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            if (!a || !b || !a->mergesSimulationIslands() || !b->mergesSimulationIslands()) continue;
            if (!SameRest(*a, *b)) continue;
            getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
        }
        for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            auto* a = const_cast<btCollisionObject*>(m->getBody0());
            auto* b = const_cast<btCollisionObject*>(m->getBody1());
            if (SameRest(*a, *b) || a->isActive() == b->isActive()) continue;
            btCollisionObject* sleeper = a->isActive() ? b : a;
            const btCollisionObject* waker = a->isActive() ? a : b;
            if (sleeper->isStaticOrKinematicObject() || !a->hasContactResponse() || !b->hasContactResponse()) continue;
            // A neighbour that only twitches in place does not wake it; one that moves into it does.
            if (const btRigidBody* body = btRigidBody::upcast(waker)) {
                const btScalar speed = body->getLinearSleepingThreshold();
                if (body->getLinearVelocity().length2() <= speed * speed) continue;
            }
            for (int p = 0; p < m->getNumContacts(); ++p) {
                if (m->getContactPoint(p).getDistance() < WakeDistance) {
                    sleeper->activate();
                    break;
                }
            }
        }
    }

    static constexpr int NoGroup = -1;  // Bullet's default user index

private:
    // Touching, or about to within a step.
    static constexpr float WakeDistance = 0.02f;
    static bool SameRest(const btCollisionObject& a, const btCollisionObject& b) {
        const int ga = a.getUserIndex2(), gb = b.getUserIndex2();
        return ga == gb || ga == NoGroup || gb == NoGroup;
    }
};

class RestGroupWorld final : public btDiscreteDynamicsWorld {
public:
    RestGroupWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                   btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = new (btAlignedAlloc(sizeof(RestGroupIslands), 16)) RestGroupIslands();
        // The solver still takes islands in batches of Bullet's size (their
        // rows stay in cache); a body touched from another batch's island is
        // solved in both, one after the other, as a block Gauss-Seidel.
    }

    // Bullet finds a leaving body or joint by a search through all of them;
    // each remembers its place here instead (a crowd leaving was quadratic).
    // The swap with the last is Bullet's own, so the order stays the same.
    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        NoteBody(*body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        NoteBody(*body);
    }
    void removeRigidBody(btRigidBody* body) override {
        SwapOut(m_nonStaticRigidBodies, body, body->getUserIndex3(),
                [](btRigidBody* b, int at) { b->setUserIndex3(at); });
        btCollisionWorld::removeCollisionObject(body);
    }
    void addConstraint(btTypedConstraint* c, bool noCollisionBetweenBodies) override {
        btDiscreteDynamicsWorld::addConstraint(c, noCollisionBetweenBodies);
        c->setUserConstraintId(m_constraints.size() - 1);
    }
    void removeConstraint(btTypedConstraint* c) override {
        SwapOut(m_constraints, c, c->getUserConstraintId(),
                [](btTypedConstraint* t, int at) { t->setUserConstraintId(at); });
        c->getRigidBodyA().removeConstraintRef(c);
        c->getRigidBodyB().removeConstraintRef(c);
    }

private:
    void NoteBody(btRigidBody& body) {
        const int last = m_nonStaticRigidBodies.size() - 1;
        body.setUserIndex3(last >= 0 && m_nonStaticRigidBodies[last] == &body ? last : -1);
    }
    template <class T, class SetPlace>
    static void SwapOut(btAlignedObjectArray<T*>& list, T* item, int at, SetPlace setPlace) {
        if (at < 0 || at >= list.size() || list[at] != item) at = list.findLinearSearch(item);
        if (at >= list.size()) return;
        const int last = list.size() - 1;
        list.swap(at, last);
        list.pop_back();
        if (at < last) setPlace(list[at], at);
        setPlace(item, -1);
    }
};

}  // namespace

// Pairs are filtered in the broadphase so that unwanted ones never cost a
// narrowphase test: layers first (Bullet's group and mask), then the roles
// of the two colliders and the joints between their bodies.
struct PhysicsSystem::Impl : btOverlapFilterCallback {
    btDefaultCollisionConfiguration config;
    bullet::PooledDispatcher dispatcher{&config};
    bullet::ProxyPairCache pairCache;
    bullet::PairBroadphase broadphase{pairCache};
    ScratchReleasingSolver solver;
    RestGroupWorld world{&dispatcher, &broadphase, &solver, &config};
    CapsuleBoxAlgorithm::CreateFunc capsuleOnBox, boxUnderCapsule;
    CapsulePairAlgorithm::CreateFunc capsulePair;
    ShapeCache shapes;
    // Constraints live in blocks of our own, room set aside for every bound
    // joint: a figure's first fall makes its joints without allocating, and a
    // destroyed figure's room goes to the next.
    bullet::BlockPool constraints{std::max(sizeof(btHingeConstraint), sizeof(btConeTwistConstraint)), 256};
    std::size_t boundJoints = 0;

    Impl() {
        // Taken from the config, whose answers do not change when the dispatcher's table is
        // overwritten below, so general holds Bullet's own creator and not ours.
        capsuleOnBox.general = config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
        boxUnderCapsule.general = config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE);
        // The dispatcher looks algorithms up by ordered type pair, so box-capsule needs a
        // registration beside capsule-box, with the swap marked.
        boxUnderCapsule.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleOnBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxUnderCapsule);
        capsulePair.general = config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE);
        dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &capsulePair);
    }

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept: the group bit of one has to be in the mask of the other. A
        // collider on layer 3 has group 8, so the other's mask needs bit 3, and the reverse must
        // hold as well.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        Collider* a = ColliderOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        Collider* b = ColliderOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // An object without a collider behind it is judged by the layers alone.
        if (!a || !b) return true;
        return Meet(*a, *b);
    }

    static bool Meet(const Collider& a, const Collider& b) {
        bool trigger = a._isTrigger || b._isTrigger;
        if (trigger && !((PhysicsLayers::TriggerMask(a._layerInWorld) >> b._layerInWorld) & 1u)) return false;
        if (a._kind != Dynamic && b._kind != Dynamic) {
            // Nothing moves the other: only a trigger on a moving thing cares.
            if (!trigger || (a._kind == Static && b._kind == Static)) return false;
        }
        if (!a._ignored.empty() && a.IsIgnoring(b)) return false;
        if (a._primaryOf && b._primaryOf) {
            if (a._primaryOf == b._primaryOf) return false;
            for (const Rigidbody* r : a._primaryOf->_noCollisionWith)
                if (r == b._primaryOf) return false;
        }
        return true;
    }
};

PhysicsSystem::PhysicsSystem() : _impl((bullet::InstallAllocator(), std::make_unique<Impl>())) {
    if (!PhysicsLayers::IsLoaded()) PhysicsLayers::LoadDefaultAssets();
    if (!PhysicsSettings::IsLoaded()) PhysicsSettings::LoadDefaultAssets();
    _settings = PhysicsSettings::Current();
    btDiscreteDynamicsWorld& w = _impl->world;
    w.setGravity(ToBt(_settings.gravity));
    w.getSolverInfo().m_numIterations = _settings.solverIterations;
    w.getSolverInfo().m_splitImpulse = _settings.splitImpulse ? 1 : 0;
    // We update the bounds of what moved ourselves; Bullet's default redoes every object each step.
    w.setForceUpdateAllAabbs(false);
    _impl->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(_impl.get());
    gDeactivationTime = _settings.deactivationTime;
}

PhysicsSystem::~PhysicsSystem() {
    // Components are gone by now (the engine destroys every object first);
    // whatever is left in the world belongs to them and is only unlinked.
    btDiscreteDynamicsWorld& w = _impl->world;
    // Constraints go first because they refer to bodies. Both loops run from the end because a
    // removal shrinks the array being indexed.
    for (int i = w.getNumConstraints() - 1; i >= 0; --i) w.removeConstraint(w.getConstraint(i));
    for (int i = w.getNumCollisionObjects() - 1; i >= 0; --i) w.removeCollisionObject(w.getCollisionObjectArray()[i]);
}

PhysicsSystem& PhysicsSystem::Get() { return Engine::Current().GetOrAddSystem<PhysicsSystem>(); }

btDiscreteDynamicsWorld& PhysicsSystem::World() { return _impl->world; }

int PhysicsSystem::BodiesInWorld() const { return _impl->world.getNumCollisionObjects(); }

// ---------------------------------------------------------------- membership

void PhysicsSystem::EnsureShape(Collider& c) {
    glm::vec3 scale = c.GetTransform().GetLossyScale();
    if (c._shape && scale == c._shapeScale) return;
    c._shape = _impl->shapes.Get(c.ShapeFor(scale));
    c._shapeScale = scale;
}

namespace {
// Bullet's origin is the collider's centre, not the object's. With position (0, 1, 0), centre (0,
// 1, 0), scale 2 and no rotation the pose sits at (0, 3, 0). WriteBack does the reverse, so the
// two must be changed together.
btTransform BulletPose(const Collider& c) {
    const Transform& t = c.GetTransform();
    glm::quat rot = t.GetRotation();
    return ToBt(t.GetPosition() + rot * (c.GetCenter() * t.GetLossyScale()), rot);
}
// Unordered pointer lists whose items remember their index, so removal is
// O(1): the last item moves into the freed place.
template <class T>
void SlotInsert(std::vector<T*>& list, T& item, int T::*slot) {
    // The item must not be in the list yet: a second insert would overwrite its slot and leave a
    // stale entry behind.
    item.*slot = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void SlotErase(std::vector<T*>& list, T& item, int T::*slot) {
    // Slot -1 means not listed, which makes a repeated removal harmless.
    if (item.*slot < 0) return;
    T* last = list.back();
    // Erasing A from [A, B, C] puts C at index 0, sets C's slot to 0 and drops the end. When the
    // item is itself the last one it is written onto itself, which is why its slot is set to -1 at
    // the very end.
    list[static_cast<std::size_t>(item.*slot)] = last;
    last->*slot = item.*slot;
    list.pop_back();
    item.*slot = -1;
}
}  // namespace

void PhysicsSystem::PrepareShape(Collider& c) {
    if (c._prepareSlot < 0) SlotInsert(_toPrepare, c, &Collider::_prepareSlot);
}

std::size_t PhysicsSystem::ShapesKept() const { return _impl->shapes.Size(); }

void PhysicsSystem::PrepareShapes() {
    // A crowd's worth over its first second or so; the first falls come later.
    constexpr int PerStep = 256;
    for (int i = 0; i < PerStep && !_toPrepare.empty(); ++i) {
        Collider& c = *_toPrepare.back();
        SlotErase(_toPrepare, c, &Collider::_prepareSlot);
        if (!c._bullet) EnsureShape(c);
    }
}

void PhysicsSystem::CountDynamic(int layer, int change) {
    int& n = _dynamicOnLayer[static_cast<std::size_t>(layer)];
    n += change;
    if (n > 0) _dynamicLayers |= 1u << layer;
    else _dynamicLayers &= ~(1u << layer);
}

void PhysicsSystem::AddMover(Collider& c) {
    c._moverLayer = c._layerInWorld;
    SlotInsert(_movers[static_cast<std::size_t>(c._moverLayer)], c, &Collider::_moverSlot);
}

void PhysicsSystem::RemoveMover(Collider& c) {
    SlotErase(_movers[static_cast<std::size_t>(c._moverLayer)], c, &Collider::_moverSlot);
}

void PhysicsSystem::RemoveFromWorld(Collider& c) {
    if (!c._bullet) return;
    if (Rigidbody* rb = c._primaryOf) {
        for (CharacterJoint* j : rb->_joints) TakeOutConstraint(*j);
        _impl->world.removeRigidBody(rb->_body.get());
        rb->_inWorld = false;
        if (rb->_dynamicSlot >= 0) CountDynamic(c._layerInWorld, -1);
        SlotErase(_dynamic, *rb, &Rigidbody::_dynamicSlot);
    } else {
        _impl->world.removeCollisionObject(c._bullet);
    }
    RemoveMover(c);
    c._bullet = nullptr;
    ++c._worldGeneration;
    --_collidersInWorld;
    DropPairsOf(c);
}

// The collider must be out of the world when this is called; otherwise it would be counted and
// listed twice. Used for colliders that are not the primary of a body.
void PhysicsSystem::AddOwnObject(Collider& c) {
    EnsureShape(c);
    // The object is kept when the collider leaves the world and is used again, which is why flags,
    // pose and activation are all set anew below.
    if (!c._own) c._own = MakeSlab<btCollisionObject>();
    btCollisionObject& o = *c._own;
    Rigidbody* attached = c.GetAttachedRigidbody();
    // A collider with a Rigidbody attached follows that body through its transform, so Bullet sees
    // it as kinematic; without one it is static.
    c._kind = attached ? Kinematic : Static;
    o.setCollisionShape(c._shape.get());
    o.setUserPointer(&c);
    o.setWorldTransform(BulletPose(c));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= c._kind == Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    // Contacts are still found for such an object, and DeriveEvents needs them, but the solver
    // does not push anything apart.
    if (c._isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Static things sleep (they only matter to awake bodies); what follows a
    // moving body stays awake so that it meets sleeping ones too.
    o.forceActivationState(c._kind == Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    if (attached) o.setFriction(attached->_friction);
    int layer = c.GetGameObject().GetLayer();
    c._layerInWorld = layer;
    // One bit for the group, the table's mask for the partners. Layer 31 uses the sign bit of the
    // int, which does no harm because the value is just a set of bits.
    _impl->world.addCollisionObject(&o, int(1u << layer), int(PhysicsLayers::CollisionMask(layer)));
    c._bullet = &o;
    // The pose has just been set from this version, so the next SyncTransforms has nothing to do
    // for it.
    c._syncedVersion = c.GetTransform().GetVersion();
    ++_collidersInWorld;
    AddMover(c);
}

// Leaves rb._primary set, so that RebuildBody can still tell which collider shaped the body
// before.
void PhysicsSystem::RemoveBody(Rigidbody& rb) {
    if (rb._primary && rb._primary->_bullet) RemoveFromWorld(*rb._primary);
}

void PhysicsSystem::RebuildBody(Rigidbody& rb) {
    RemoveBody(rb);
    Collider* primary = nullptr;
    if (Live(rb)) {
        for (const auto& comp : rb.GetGameObject().GetAllComponents()) {
            auto* c = detail::ComponentAs<Collider>(comp.get());
            if (c && Live(*c) && c->HasAwoken()) {
                primary = c;
                break;
            }
        }
    }
    if (rb._primary && rb._primary != primary) {
        Collider* old = rb._primary;
        old->_primaryOf = nullptr;
        rb._primary = nullptr;
        if (Live(*old)) AddOwnObject(*old);
    }
    if (!primary) return;
    if (primary->_bullet) RemoveFromWorld(*primary);  // it had its own object
    rb._primary = primary;
    primary->_primaryOf = &rb;
    EnsureShape(*primary);

    btRigidBody& body = *rb._body;
    body.setCollisionShape(primary->_shape.get());
    body.setUserPointer(primary);
    btTransform pose = BulletPose(*primary);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setCenterOfMassTransform(pose);
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    if (rb._isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (primary->_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    if (rb._isKinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        primary->_shape->calculateLocalInertia(rb._mass, inertia);
        body.setMassProps(rb._mass, inertia);
    }
    body.updateInertiaTensor();
    body.setDamping(rb._drag, rb._angularDrag);
    body.setSleepingThresholds(rb._linearSleep, rb._angularSleep);
    body.setFriction(rb._friction);
    body.setRollingFriction(rb._rollingFriction);
    body.setSpinningFriction(rb._rollingFriction);
    int bodyFlags = body.getFlags();
    body.setFlags(rb._useGravity ? (bodyFlags & ~BT_DISABLE_WORLD_GRAVITY) : (bodyFlags | BT_DISABLE_WORLD_GRAVITY));
    if (!rb._useGravity) body.setGravity(btVector3(0, 0, 0));
    body.forceActivationState(rb._isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
    primary->_stillSteps = 0;

    int layer = primary->GetGameObject().GetLayer();
    primary->_layerInWorld = layer;
    primary->_kind = rb._isKinematic ? Kinematic : Dynamic;
    _impl->world.addRigidBody(&body, int(1u << layer), int(PhysicsLayers::CollisionMask(layer)));
    if (!rb._useGravity) body.setGravity(btVector3(0, 0, 0));
    primary->_bullet = &body;
    primary->_syncedVersion = primary->GetTransform().GetVersion();
    rb._inWorld = true;
    ++_collidersInWorld;
    if (rb._isKinematic) {
        AddMover(*primary);
    } else {
        rb._depth = DepthOf(rb.GetTransform());
        _maxDepth = std::max(_maxDepth, rb._depth);
        SlotInsert(_dynamic, rb, &Rigidbody::_dynamicSlot);
        CountDynamic(layer, +1);
    }
    UpdateJointsOf(rb);
}

// Settles the collider's place after a change, as primary of a live body or as an object of its
// own. Colliders that have not awoken are left alone.
void PhysicsSystem::ColliderChanged(Collider& c) {
    if (!c.HasAwoken()) return;
    Rigidbody* rb = c.GetComponent<Rigidbody>();
    if (rb && rb->HasAwoken() && Live(*rb)) {
        RebuildBody(*rb);
        // The body now carries this collider, so it must not get an object of its own as well.
        if (c._primaryOf == rb) return;
    } else if (c._primaryOf) {
        // Its body is no longer live but still holds it as primary; rebuilding releases the link
        // before the collider is added by itself.
        RebuildBody(*c._primaryOf);
    }
    RemoveFromWorld(c);
    if (Live(c)) AddOwnObject(c);
}

void PhysicsSystem::ColliderDestroyed(Collider& c) {
    SlotErase(_toPrepare, c, &Collider::_prepareSlot);
    if (Rigidbody* rb = c._primaryOf) {
        RemoveFromWorld(c);
        c._primaryOf = nullptr;
        rb->_primary = nullptr;
        RebuildBody(*rb);  // another collider may shape it now
    } else {
        RemoveFromWorld(c);
    }
    Deliver();  // its exits, while it still exists
}

void PhysicsSystem::BodyChanged(Rigidbody& rb) {
    if (!rb.HasAwoken()) return;
    RebuildBody(rb);
}

void PhysicsSystem::BodyDestroyed(Rigidbody& rb) {
    // A copy, so that the loop stays valid even if Unbind edits the body's own list.
    std::vector<CharacterJoint*> joints = rb._joints;
    for (CharacterJoint* j : joints) {
        j->Unbind();
        if (j->_body == &rb) j->_body = nullptr;
    }
    RemoveBody(rb);
    if (Collider* c = rb._primary) {
        // With the link left in place, RemoveFromWorld would later take the collider's own object
        // for a body.
        c->_primaryOf = nullptr;
        rb._primary = nullptr;
        if (Live(*c)) AddOwnObject(*c);
    }
    Deliver();
}

// ---------------------------------------------------------------- joints

void PhysicsSystem::UpdateJointsOf(Rigidbody& rb) {
    for (CharacterJoint* j : rb._joints) UpdateJoint(*j);
}

void PhysicsSystem::JointChanged(CharacterJoint& j) { UpdateJoint(j); }

void PhysicsSystem::JointDestroyed(CharacterJoint& j) {
    j.Unbind();
    DropConstraint(j);
}

void PhysicsSystem::JointBound(bool bound) {
    if (!bound) {
        --_impl->boundJoints;
        return;
    }
    _impl->constraints.Reserve(++_impl->boundJoints);
}

void PhysicsSystem::BodiesMayMeet(Rigidbody& a, Rigidbody& b) {
    for (const Rigidbody* rb : {&a, &b})
        if (rb->_primary && rb->_primary->_bullet)
            bullet::PairBroadphase::LookUpAllNextMove(rb->_primary->_bullet->getBroadphaseHandle());
}

void PhysicsSystem::TakeOutConstraint(CharacterJoint& j) {
    if (!j._constraintInWorld) return;
    _impl->world.removeConstraint(j._constraint);
    j._constraintInWorld = false;
}

void PhysicsSystem::DropConstraint(CharacterJoint& j) {
    TakeOutConstraint(j);
    if (!j._constraint) return;
    j._constraint->~btTypedConstraint();
    _impl->constraints.Free(j._constraint);
    j._constraint = nullptr;
}

void PhysicsSystem::UpdateJoint(CharacterJoint& j) {
    Rigidbody* a = j._boundTo;  // the connected body
    Rigidbody* b = j._body;
    const bool paired = j._bound && a && b && j._connected.Get() == a;
    bool want = paired && Live(j) && a->_inWorld && b->_inWorld && (!a->_isKinematic || !b->_isKinematic);
    if (!want) {
        // A ragdoll switched off keeps its joints for the next fall; only a
        // change of bodies makes one useless.
        if (paired) TakeOutConstraint(j);
        else DropConstraint(j);
        return;
    }
    if (j._constraintInWorld) return;
    // Joint frames in each Bullet body's frame (a body sits at its collider's centre).
    auto frameIn = [](const Rigidbody& body, const glm::vec3& localAnchor, const glm::quat& localFrame) {
        glm::vec3 scale = body.GetTransform().GetLossyScale();
        return ToBt((localAnchor - body._primary->GetCenter()) * scale, localFrame);
    };
    glm::quat frame = j.FrameInOwn();
    btTransform inA = frameIn(*a, j._anchorInConnected, j._restRotation * frame);
    btTransform inB = frameIn(*b, j.anchor, frame);
    bool hinge = j.IsHinge();
    float low = glm::radians(std::min(j.lowTwistLimit, j.highTwistLimit));
    float high = glm::radians(std::max(j.lowTwistLimit, j.highTwistLimit));
    // Axes, anchors and limits are read each time the joint starts acting;
    // the constraint object itself is made once per pair of bodies.
    const int kind = j._constraint ? j._constraint->getConstraintType() : -1;
    if (hinge) {
        auto* h = kind == HINGE_CONSTRAINT_TYPE ? static_cast<btHingeConstraint*>(j._constraint) : nullptr;
        if (!h) {
            DropConstraint(j);
            h = new (_impl->constraints.Allocate()) btHingeConstraint(*a->_body, *b->_body, inA, inB);
            j._constraint = h;
        } else {
            h->setFrames(inA, inB);
        }
        // Bullet's hinge angle turns the other way round.
        h->setLimit(-high, -low);
    } else {
        // Bullet's twist range is symmetric: turn the connected frame to its middle.
        float mid = 0.5f * (low + high);
        inA.setRotation(inA.getRotation() * btQuaternion(btVector3(1, 0, 0), mid));
        auto* ct = kind == CONETWIST_CONSTRAINT_TYPE ? static_cast<btConeTwistConstraint*>(j._constraint) : nullptr;
        if (!ct) {
            DropConstraint(j);
            ct = new (_impl->constraints.Allocate()) btConeTwistConstraint(*a->_body, *b->_body, inA, inB);
            j._constraint = ct;
        } else {
            ct->setFrames(inA, inB);
        }
        ct->setLimit(glm::radians(std::max(1.0f, j.swing2Limit)), glm::radians(std::max(1.0f, j.swing1Limit)),
                     0.5f * (high - low));
    }
    _impl->world.addConstraint(j._constraint, false);
    j._constraintInWorld = true;
}

// ---------------------------------------------------------------- forces

void PhysicsSystem::AddConstantForce(ConstantForce& f) {
    // The slot test keeps a force that is added twice from being applied twice.
    if (f._slot < 0) SlotInsert(_constantForces, f, &ConstantForce::_slot);
}

void PhysicsSystem::RemoveConstantForce(ConstantForce& f) { SlotErase(_constantForces, f, &ConstantForce::_slot); }

// Call this after a change to what the collider ignores. The broadphase entry is made anew, so its
// pairs pass through the filter again, and waking the object lets the change take effect. Group
// and mask stay as they were.
void PhysicsSystem::RefilterPairs(Collider& c) {
    if (!c._bullet) return;
    _impl->world.refreshBroadphaseProxy(c._bullet);
    c._bullet->activate(true);
    // Refreshing frees the manifolds of the old pairs; the counter tells DeliverOne that manifold
    // pointers in queued events may be dead.
    ++_refilters;
}

// ---------------------------------------------------------------- layers

void PhysicsSystem::OnGameObjectLayerChanged(GameObject& object) {
    for (const auto& comp : object.GetAllComponents()) {
        auto* c = detail::ComponentAs<Collider>(comp.get());
        if (!c || !c->_bullet || c->_layerInWorld == object.GetLayer()) continue;
        int layer = object.GetLayer();
        const bool mover = c->_moverSlot >= 0;
        if (mover) RemoveMover(*c);
        const bool dynamic = c->_primaryOf && c->_primaryOf->_dynamicSlot >= 0;
        if (dynamic) CountDynamic(c->_layerInWorld, -1);
        c->_layerInWorld = layer;
        if (dynamic) CountDynamic(layer, +1);
        if (mover) AddMover(*c);
        btBroadphaseProxy* proxy = c->_bullet->getBroadphaseHandle();
        proxy->m_collisionFilterGroup = int(1u << layer);
        proxy->m_collisionFilterMask = int(PhysicsLayers::CollisionMask(layer));
        // New proxy, new pairs: the broadphase filters them again. Pairs that
        // still meet come back in the next step; those that do not end there.
        _impl->world.refreshBroadphaseProxy(c->_bullet);
        c->_bullet->activate(true);
        ++_refilters;
    }
}

// ---------------------------------------------------------------- step

void PhysicsSystem::SyncTransforms(std::uint32_t layerMask) { Sync(layerMask, false); }

void PhysicsSystem::Sync(std::uint32_t layerMask, bool stepping) {
    // The room of the last call's (the hole's trigger is rescaled with the magnet, often).
    std::vector<Collider*> rescaled;
    rescaled.swap(_rescaled);
    rescaled.clear();
    // Kinematic bodies are kept awake by us, not by Bullet's timer: awake from
    // the step they move until they have stood still for the deactivation
    // time, counted in steps (queries in between do not count).
    const int stillStepsToSleep = std::max(1, int(std::ceil(_settings.deactivationTime / 0.02f)));
    for (std::size_t layer = 0; layer < _movers.size(); ++layer) {
        if (!((layerMask >> layer) & 1u)) continue;
        for (Collider* c : _movers[layer]) {
            const Transform& t = c->GetTransform();
            if (t.GetVersion() == c->_syncedVersion) {
                if (stepping && c->_primaryOf && c->_stillSteps >= 0 && ++c->_stillSteps >= stillStepsToSleep) {
                    c->_bullet->forceActivationState(ISLAND_SLEEPING);
                    c->_stillSteps = -1;
                }
                continue;
            }
            c->_syncedVersion = t.GetVersion();
            c->_stillSteps = 0;
            if (t.GetLossyScale() != c->_shapeScale) {
                rescaled.push_back(c);
                continue;
            }
            btCollisionObject* o = c->_bullet;
            o->setWorldTransform(BulletPose(*c));
            if (c->_primaryOf) {
                o->forceActivationState(DISABLE_DEACTIVATION);  // Bullet turns the move into this step's velocity
            } else {
                _impl->world.updateSingleAabb(o);
            }
        }
    }
    // A query about layers no dynamic body is on (scenery, the ground) has none to bring up to date.
    for (Rigidbody* rb : (layerMask & _dynamicLayers) ? _dynamic : _noBodies) {
        Collider* c = rb->_primary;
        const Transform& t = c->GetTransform();
        if (t.GetVersion() == c->_syncedVersion || !((layerMask >> c->_layerInWorld) & 1u)) continue;
        c->_syncedVersion = t.GetVersion();
        if (t.GetLossyScale() != c->_shapeScale) {
            rescaled.push_back(c);
            continue;
        }
        // Moved by hand (or with a parent): teleport, keep the velocity.
        btTransform pose = BulletPose(*c);
        rb->_body->setWorldTransform(pose);
        rb->_body->setInterpolationWorldTransform(pose);
        rb->_body->activate(true);
        _impl->world.updateSingleAabb(rb->_body.get());
    }
    for (Collider* c : rescaled) {
        c->_shape.reset();
        ColliderChanged(*c);
    }
    rescaled.clear();
    _rescaled.swap(rescaled);
}

void PhysicsSystem::OnPhysicsStep(float dt) {
    if (!_toPrepare.empty()) PrepareShapes();
    Sync(~0u, true);
    for (ConstantForce* f : _constantForces) {
        Rigidbody* rb = f->GetComponent<Rigidbody>();
        if (!rb || !rb->_inWorld || rb->_isKinematic || !rb->_body->isActive()) continue;
        const btMatrix3x3& basis = rb->_body->getWorldTransform().getBasis();
        rb->_body->applyCentralForce(ToBt(f->force) + basis * ToBt(f->relativeForce));
        rb->_body->applyTorque(ToBt(f->torque) + basis * ToBt(f->relativeTorque));
    }
    _impl->world.stepSimulation(dt, 0, dt);
    ++_steps;
    WriteBack();
    DeriveEvents();
    Deliver();
}

void PhysicsSystem::WriteBack() {
    // Parents first, so that a child's world pose is not moved again by its parent.
    for (int depth = 0; depth <= _maxDepth; ++depth) {
        for (Rigidbody* rb : _dynamic) {
            if (rb->_depth != depth || !rb->_body->isActive()) continue;
            Collider& c = *rb->_primary;
            Transform& t = c.GetTransform();
            const btTransform& pose = rb->_body->getWorldTransform();
            glm::quat rot = ToGlm(pose.getRotation());
            // Undoes BulletPose: a body at (0, 3, 0) with centre (0, 1, 0), scale 2 and no
            // rotation puts the object at (0, 1, 0).
            glm::vec3 pos = ToGlm(pose.getOrigin()) - rot * (c.GetCenter() * c._shapeScale);
            t.SetPositionAndRotation(pos, rot);
        }
    }
    for (Rigidbody* rb : _dynamic) {
        // Read after all poses are written, so that SyncTransforms does not take this step's own
        // writes for moves by hand and teleport the bodies.
        if (rb->_body->isActive()) rb->_primary->_syncedVersion = rb->_primary->GetTransform().GetVersion();
    }
}

// ---------------------------------------------------------------- events

void PhysicsSystem::LinkPair(PairRecord& p) {
    for (int side = 0; side < 2; ++side) {
        Collider& c = side ? *p.b : *p.a;
        p.prev[side] = nullptr;
        p.next[side] = c._firstPair;
        if (PairRecord* head = c._firstPair) head->prev[head->a == &c ? 0 : 1] = &p;
        c._firstPair = &p;
    }
}

void PhysicsSystem::UnlinkPair(PairRecord& p) {
    for (int side = 0; side < 2; ++side) {
        Collider& c = side ? *p.b : *p.a;
        if (PairRecord* before = p.prev[side]) before->next[before->a == &c ? 0 : 1] = p.next[side];
        else c._firstPair = p.next[side];
        if (PairRecord* after = p.next[side]) after->prev[after->a == &c ? 0 : 1] = p.prev[side];
    }
}

void PhysicsSystem::DropPairsOf(Collider& c) {
    while (PairRecord* p = c._firstPair) {
        if (p->trigger) {
            _pendingExits.push_back({EventType::TriggerExit, Ref<Collider>(p->a), Ref<Collider>(p->b), 0, 0, p->key});
            _pendingExits.push_back({EventType::TriggerExit, Ref<Collider>(p->b), Ref<Collider>(p->a), 0, 0, p->key});
        }
        const std::uint64_t key = p->key;
        UnlinkPair(*p);
        _pairs.erase(key);
    }
}

void PhysicsSystem::DeriveEvents() {
    // Kept between steps: a crowd staying in a trigger must not cost an allocation a step.
    std::vector<PendingEvent>& enters = _stepEnters;
    std::vector<PendingEvent>& stays = _stepStays;
    enters.clear();
    stays.clear();
    _stepExits.clear();
    btDispatcher& dispatcher = *_impl->world.getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        Collider* a = ColliderOf(m->getBody0());
        Collider* b = ColliderOf(m->getBody1());
        if (!a || !b) continue;
        bool trigger = a->_isTrigger || b->_isTrigger;
        if (trigger) {
            bool overlap = false;
            for (int p = 0; p < points && !overlap; ++p) overlap = m->getContactPoint(p).getDistance() <= 0.0f;
            if (!overlap) continue;
        }
        std::uint64_t key = PairKey(a->_serial, b->_serial);
        auto [it, inserted] = _pairs.try_emplace(key, PairRecord{a, b, key, _steps, trigger});
        if (inserted) LinkPair(it->second);
        it->second.lastStep = _steps;
        if (trigger) {
            auto& list = inserted ? enters : stays;
            if (inserted) {
                list.push_back({EventType::TriggerEnter, Ref<Collider>(a), Ref<Collider>(b), a->_worldGeneration,
                                b->_worldGeneration, key});
                list.push_back({EventType::TriggerEnter, Ref<Collider>(b), Ref<Collider>(a), b->_worldGeneration,
                                a->_worldGeneration, key});
            }
            stays.push_back({EventType::TriggerStay, Ref<Collider>(a), Ref<Collider>(b), a->_worldGeneration,
                             b->_worldGeneration, key});
            stays.push_back({EventType::TriggerStay, Ref<Collider>(b), Ref<Collider>(a), b->_worldGeneration,
                             a->_worldGeneration, key});
        } else if (inserted) {
            enters.push_back({EventType::CollisionEnter, Ref<Collider>(a), Ref<Collider>(b), a->_worldGeneration,
                              b->_worldGeneration, key, m, _refilters});
            enters.push_back({EventType::CollisionEnter, Ref<Collider>(b), Ref<Collider>(a), b->_worldGeneration,
                              a->_worldGeneration, key, m, _refilters});
        }
    }
    // Pairs Bullet no longer reports have ended.
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        PairRecord& p = it->second;
        if (p.lastStep == _steps) {
            ++it;
            continue;
        }
        if (p.trigger) {
            _stepExits.push_back({EventType::TriggerExit, Ref<Collider>(p.a), Ref<Collider>(p.b), 0, 0, it->first});
            _stepExits.push_back({EventType::TriggerExit, Ref<Collider>(p.b), Ref<Collider>(p.a), 0, 0, it->first});
        }
        UnlinkPair(p);
        it = _pairs.erase(it);
    }
}

void PhysicsSystem::Deliver() {
    // A handler may destroy a collider, which calls Deliver again. The inner call returns at once,
    // and the exits it would have sent wait for the loop at the end of the outer one.
    if (_delivering) return;
    _delivering = true;
    // Exits of colliders that left the world come first, then this step's
    // exits, enters and stays, read where DeriveEvents put them (nothing adds
    // to those lists while they are delivered, and a pile of figures makes
    // thousands of stays a step: copying them would double the largest list
    // we keep); last, the exits of colliders the handlers took out of the world.
    // Kept between steps, as DeriveEvents' lists are.
    std::vector<PendingEvent>& batch = _deliverBatch;
    batch.clear();
    // Swapping empties the queue before handlers run, so the exits they cause go into another
    // vector than the one being walked.
    batch.swap(_pendingExits);
    for (const PendingEvent& e : batch) DeliverOne(e);
    for (std::vector<PendingEvent>* list : {&_stepExits, &_stepEnters, &_stepStays}) {
        for (std::size_t i = 0; i < list->size(); ++i) DeliverOne((*list)[i]);
        list->clear();  // handles into colliders must not outlive the step
    }
    // Repeated because the handlers of these exits can take further colliders out of the world.
    while (!_pendingExits.empty()) {
        batch.clear();
        batch.swap(_pendingExits);
        for (const PendingEvent& e : batch) DeliverOne(e);
    }
    batch.clear();
    _delivering = false;
}

void PhysicsSystem::OnReleaseMemory() {
    if (_delivering) return;
    // Between steps these lists are empty; what they kept is the capacity of
    // the biggest pile so far.
    std::vector<PendingEvent>().swap(_stepExits);
    std::vector<PendingEvent>().swap(_stepEnters);
    std::vector<PendingEvent>().swap(_stepStays);
    std::vector<PendingEvent>().swap(_deliverBatch);
    _pendingExits.shrink_to_fit();
    _pairs.rehash(0);
    _impl->solver.ReleaseScratch();
    _impl->broadphase.ReleaseSpare();
    _impl->shapes.ReleaseUnused();
    for (auto& hits : _probeHits) std::vector<std::pair<Collider*, glm::vec3>>().swap(hits);
}

void PhysicsSystem::DeliverOne(const PendingEvent& e) {
    Collider* receiver = e.receiver.Get();
    Collider* other = e.other.Get();
    if (!receiver || !other) return;
    if (e.type != EventType::TriggerExit) {
        // Either side left the world since the pair was seen: its exit covers it
        // (a pair is dropped between scans only by its collider's leaving).
        if (receiver->_worldGeneration != e.receiverGeneration || other->_worldGeneration != e.otherGeneration) return;
    }
    // Only components whose class overrides the callback are called: the base
    // one does nothing, and a crowd's parts resting in the hole's triggers make
    // thousands of stays a step that most of their components ignore.
    static constexpr std::uint8_t kHandler[] = {HandlesTriggerEnter, HandlesTriggerStay, HandlesTriggerExit,
                                                HandlesCollisionEnter};
    const std::uint8_t handler = kHandler[static_cast<int>(e.type)];
    GameObject& go = receiver->GetGameObject();
    if (!(go.HandledPhysicsEvents() & handler)) return;
    Collision collision;
    // The contact list borrows the room of the previous delivery's.
    collision.contacts.swap(_contactScratch);
    collision.contacts.clear();
    struct GiveBack {
        std::vector<ContactPoint>& into;
        std::vector<ContactPoint>& from;
        ~GiveBack() { into.swap(from); }
    } giveBack{_contactScratch, collision.contacts};
    if (e.type == EventType::CollisionEnter) {
        collision.collider = other;
        collision.rigidbody = other->GetAttachedRigidbody();
        collision.gameObject = &other->GetGameObject();
        Rigidbody* mine = receiver->GetAttachedRigidbody();
        glm::vec3 vo = collision.rigidbody ? collision.rigidbody->GetVelocity() : glm::vec3(0.0f);
        glm::vec3 vr = mine ? mine->GetVelocity() : glm::vec3(0.0f);
        collision.relativeVelocity = vo - vr;
        // Both colliders are still where the scan saw them, and no pair was
        // refiltered since: their manifold is still there.
        const auto* m = e.refilters == _refilters ? static_cast<const btPersistentManifold*>(e.manifold) : nullptr;
        bool forward = m && m->getBody0() == receiver->_bullet;
        for (int p = 0; m && p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet gives the normal on body 1, pointing toward body 0.
            glm::vec3 n = ToGlm(pt.m_normalWorldOnB);
            collision.contacts.push_back({ToGlm(forward ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB()),
                                          forward ? n : -n, pt.getDistance()});
        }
    }
    // The event's handles hold both life tokens (the event outlives this call).
    const LifeToken& life = *e.receiver.GetLifeToken();
    const LifeToken& otherLife = *e.other.GetLifeToken();
    for (std::size_t i = 0; i < go.GetAllComponents().size(); ++i) {
        Component* comp = go.GetAllComponents()[i].get();
        if (!(comp->HandledPhysicsEvents() & handler) || !comp->IsActiveAndEnabled() || comp->IsDestroyRequested())
            continue;
        switch (e.type) {
            case EventType::TriggerEnter: comp->OnTriggerEnter(*other); break;
            case EventType::TriggerStay: comp->OnTriggerStay(*other); break;
            case EventType::TriggerExit: comp->OnTriggerExit(*other); break;
            case EventType::CollisionEnter: comp->OnCollisionEnter(collision); break;
        }
        if (!life.object || !otherLife.object) return;
        if (e.type != EventType::TriggerExit &&
            (receiver->_worldGeneration != e.receiverGeneration || other->_worldGeneration != e.otherGeneration))
            return;
    }
}

}  // namespace platform

// ---------------------------------------------------------------- queries

namespace platform {

namespace {

// Tests in the shape's own space, where the surface counts as inside. Shapes other than box,
// sphere and capsule answer false.
bool ShapeContains(const btCollisionShape& shape, const btTransform& pose, const btVector3& world) {
    btVector3 p = pose.invXform(world);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return std::abs(p.x()) <= h.x() && std::abs(p.y()) <= h.y() && std::abs(p.z()) <= h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: return p.length() <= static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            int up = c.getUpAxis();
            btVector3 q = p;
            // Finds the nearest point on the capsule's inner segment. With half height 1 and
            // radius 0.5, a point 1.2 up the axis is clamped to 1, lies 0.2 away and is inside.
            q[up] = std::max(-c.getHalfHeight(), std::min(c.getHalfHeight(), p[up]));
            return (p - q).length() <= c.getRadius();
        }
        default: return false;
    }
}

}  // namespace

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                            std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    float len = glm::length(direction);
    if (len < 1e-8f || !(maxDistance > 0.0f)) return false;
    SyncTransforms(layerMask);
    glm::vec3 dir = direction / len;
    float reach = std::min(maxDistance, MaxQueryLength);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    bool seeTriggers = SeesTriggers(triggers);

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        std::uint32_t mask;
        bool triggers;
        Callback(const btVector3& a, const btVector3& b, std::uint32_t m, bool t)
            : ClosestRayResultCallback(a, b), mask(m), triggers(t) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            // A ray that starts inside a collider does not hit it.
            const btCollisionObject* o = r.m_collisionObject;
            if (ShapeContains(*o->getCollisionShape(), o->getWorldTransform(), m_rayFromWorld)) return m_closestHitFraction;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    } cb(from, to, layerMask, seeTriggers);
    _impl->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->collider = ColliderOf(cb.m_collisionObject);
        hit->distance = cb.m_closestHitFraction * reach;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    }
    return true;
}

// A query that says neither Collide nor UseGlobal does not see triggers; UseGlobal follows the
// settings this world was created with.
bool PhysicsSystem::SeesTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && _settings.queriesHitTriggers);
}

bool PhysicsSystem::Accepts(const btCollisionObject* o, std::uint32_t mask, bool triggers) {
    Collider* c = ColliderOf(o);
    if (!c || !c->_bullet) return false;
    // Goes by the layer the collider has in the world, which is a number from 0 to 31 and picks
    // one bit of the query's mask.
    if (!((mask >> c->_layerInWorld) & 1u)) return false;
    return triggers || !c->_isTrigger;
}

// Appends the colliders that touch the probe, each once, with the first contact point reported for
// it. That point need not be the deepest one. The probe is not added to the world.
void PhysicsSystem::ContactTest(btCollisionObject& probe, std::uint32_t layerMask, bool triggers,
                                std::vector<std::pair<Collider*, glm::vec3>>& out) {
    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        std::uint32_t mask;
        bool triggers;
        std::vector<std::pair<Collider*, glm::vec3>>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return Accepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Bullet may report the two objects in either order, and the point wanted is the one
            // on the found collider.
            bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            Collider* c = ColliderOf(other);
            if (!c) return 0;
            for (const auto& seen : *out)
                if (seen.first == c) return 0;
            out->push_back({c, ToGlm(firstIsProbe ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA())});
            return 0;
        }
    } cb;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.out = &out;
    _impl->world.contactTest(&probe, cb);
}

std::vector<RaycastHit> PhysicsSystem::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                     float maxDistance, std::uint32_t layerMask,
                                                     QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    SphereCastAll(hits, origin, radius, direction, maxDistance, layerMask, triggers);
    return hits;
}

void PhysicsSystem::SphereCastAll(std::vector<RaycastHit>& hits, const glm::vec3& origin, float radius,
                                  const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                                  QueryTriggerInteraction triggers) {
    hits.clear();
    if (!(radius > 0.0f)) return;
    SyncTransforms(layerMask);
    bool seeTriggers = SeesTriggers(triggers);
    float len = glm::length(direction);
    glm::vec3 dir = len > 1e-8f ? direction / len : glm::vec3(0, 1, 0);
    float reach = len > 1e-8f ? std::clamp(maxDistance, 0.0f, MaxQueryLength) : 0.0f;

    // Inside at the start: a sphere at the origin.
    std::vector<std::pair<Collider*, glm::vec3>>& atStart = _probeHits[0];
    std::vector<std::pair<Collider*, glm::vec3>>& along = _probeHits[1];
    atStart.clear();
    along.clear();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(origin, glm::quat(1, 0, 0, 0)));
    ContactTest(probe, layerMask, seeTriggers, atStart);
    for (const auto& [c, p] : atStart) hits.push_back({c, origin, -dir, 0.0f});

    // The swept volume is a capsule from the start to the end position.
    if (reach > 0.0f) {
        btCapsuleShape capsule(radius, reach);
        glm::vec3 up(0, 1, 0);
        glm::quat turn = glm::rotation(up, dir);
        btCollisionObject sweep;
        sweep.setCollisionShape(&capsule);
        sweep.setWorldTransform(ToBt(origin + dir * (0.5f * reach), turn));
        ContactTest(sweep, layerMask, seeTriggers, along);
        for (const auto& [c, p] : along) {
            bool seen = false;
            for (const auto& h : hits) seen = seen || h.collider == c;
            if (seen) continue;
            // Where the sphere's centre is when it first reaches that point.
            float t = glm::dot(p - origin, dir);
            glm::vec3 closest = origin + dir * t;
            float side = glm::length(p - closest);
            float travel = std::clamp(t - std::sqrt(std::max(0.0f, radius * radius - side * side)), 0.0f, reach);
            glm::vec3 n = origin + dir * travel - p;
            hits.push_back({c, p, glm::length(n) > 1e-6f ? glm::normalize(n) : -dir, travel});
        }
    }
    // Each collider once, so (distance, serial) orders them all: no stable sort's buffer.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->_serial < b.collider->_serial;
    });
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) {
    std::vector<Collider*> result;
    if (!(radius > 0.0f)) return result;
    SyncTransforms(layerMask);
    std::vector<std::pair<Collider*, glm::vec3>>& found = _probeHits[0];
    found.clear();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, glm::quat(1, 0, 0, 0)));
    ContactTest(probe, layerMask, SeesTriggers(triggers), found);
    for (const auto& f : found) result.push_back(f.first);
    std::sort(result.begin(), result.end(), [](Collider* a, Collider* b) { return a->_serial < b->_serial; });
    return result;
}

}  // namespace platform
