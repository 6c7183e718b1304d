/*
 * Collides one capsule with one box, choosing a path each step from where the capsule's end
 * centres lie in the box's frame. Over the top face it writes contacts into its own manifold;
 * elsewhere the general algorithm runs, or just has its old points refreshed when the shapes are
 * clearly apart. The pair can thus own two sets of contacts, and changing path clears the set
 * being left.
 */
#include "platform/physics/CapsuleBoxAlgorithm.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMemory.h"

namespace platform {

namespace {
// Beyond Bullet's own reach, for rounding.
constexpr btScalar SeparationSlack = 0.01f;
}  // namespace

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool swapped, btCollisionAlgorithmCreateFunc& general)
    : btActivatingCollisionAlgorithm(ci, body0, body1), _swapped(swapped) {
    const btCollisionObjectWrapper* capsule = swapped ? body1 : body0;
    const btCollisionObjectWrapper* box = swapped ? body0 : body1;
    // The capsule goes first whatever order the bodies came in, which fixes the direction of the
    // contact normal used later.
    _manifold = m_dispatcher->getNewManifold(capsule->getCollisionObject(), box->getCollisionObject());
    btCollisionAlgorithmConstructionInfo info = ci;
    _general = general.CreateCollisionAlgorithm(info, body0, body1);
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    // The general algorithm was built in dispatcher memory, so its destructor is run by hand
    // before that memory is handed back.
    _general->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(_general);
    m_dispatcher->releaseManifold(_manifold);
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (_manifold->getNumContacts()) manifolds.push_back(_manifold);
    _general->getAllContactManifolds(manifolds);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                           btManifoldResult* result) {
    const btCollisionObjectWrapper* capsuleWrap = _swapped ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = _swapped ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btTransform& capsulePose = capsuleWrap->getWorldTransform();

    // The capsule's two end centres in the box's frame.
    const int up = capsule->getUpAxis();
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btScalar r = capsule->getRadius();
    const btVector3 axis = capsulePose.getBasis().getColumn(up) * capsule->getHalfHeight();
    const btVector3 ends[2] = {boxPose.invXform(capsulePose.getOrigin() + axis),
                               boxPose.invXform(capsulePose.getOrigin() - axis)};
    bool overTop = true;
    for (const btVector3& e : ends) {
        // With half extents of 1 and a radius of 0.2, each end needs y above 0.9 and x and z
        // within 0.8. The capsule's full width is then over the face, with its end centres less
        // than half a radius below it.
        overTop = overTop && e.y() > half.y() - 0.5f * r && std::abs(e.x()) <= half.x() - r &&
                  std::abs(e.z()) <= half.z() - r;
    }
    // This list is shared scratch space, so it is read before the general algorithm's
    // processCollision is called and not after.
    btManifoldArray& general = bullet::ScratchManifolds();
    _general->getAllContactManifolds(general);
    if (!overTop) {
        if (_manifold->getNumContacts()) _manifold->clearManifold();
        // Clear of the box along one of its axes by more than Bullet's
        // algorithm would look: it would find no point and refresh the old
        // ones, which is all that is done here (a lying figure's parts near
        // a wall or a prop's box were most of its tests). Its manifold is
        // made the first time, so the pairs' manifolds keep their order.
        const btScalar reach = r + _manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold +
                               SeparationSlack;
        bool apart = false;
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar low = std::min(ends[0][axis], ends[1][axis]), high = std::max(ends[0][axis], ends[1][axis]);
            // One separating axis is enough. With a half extent of 1 and a reach of 0.25, ends at
            // 1.3 and 2 give a low of 1.3, beyond 1.25, so the pair is apart.
            apart = apart || low > half[axis] + reach || high < -half[axis] - reach;
        }
        if (apart && general.size() == 1) {
            result->setPersistentManifold(general[0]);
            result->refreshContactPoints();
            return;
        }
        _general->processCollision(body0, body1, info, result);
        return;
    }
    // Points left from a side or edge contact would otherwise act alongside those added below.
    for (int i = 0; i < general.size(); ++i) general[i]->clearManifold();

    result->setPersistentManifold(_manifold);
    const btScalar threshold = _manifold->getContactBreakingThreshold();
    // Bullet expects the normal on the manifold's second body, the box, pointing toward the first.
    const btVector3 normal = boxPose.getBasis().getColumn(1);  // the top face, toward the capsule
    for (const btVector3& e : ends) {
        // Negative means penetration: an end at y = 1.15 over a half height of 1 with radius 0.2
        // gives -0.05.
        btScalar distance = (e.y() - half.y()) - r;
        if (distance < threshold) result->addContactPoint(normal, boxPose(btVector3(e.x(), half.y(), e.z())), distance);
    }
    // Points kept from earlier steps are updated to the current poses, and those that have drifted
    // too far are dropped.
    if (_manifold->getNumContacts()) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    // `general` is dereferenced here, so it must be set before the first pair is created.
    return new (memory) CapsuleBoxAlgorithm(ci, body0, body1, m_swapped, *general);
}

}  // namespace platform
