#include "platform/physics/CapsulePairAlgorithm.h"

#include <algorithm>

#include "platform/physics/BulletMemory.h"

namespace platform {

namespace {

// How far apart two capsules may be and still get Bullet's algorithm: twice
// the distance within which a manifold keeps its points, so a pair is handed
// over before its first contact point and dropped only once well clear. The
// shapes stay the same for the pair's life (a new shape is a new proxy), so
// this is worked out once: Bullet's way goes through three virtual calls and
// a bounding box each time.
btScalar Reach(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    return 2.0f * std::min(a->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                           b->getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold));
}

// The segment joins the centres of the two caps; every surface point lies one radius away from it.
void Segment(const btCapsuleShape& c, const btTransform& pose, btVector3& from, btVector3& to) {
    const btVector3 axis = pose.getBasis().getColumn(c.getUpAxis()) * c.getHalfHeight();
    from = pose.getOrigin() - axis;
    to = pose.getOrigin() + axis;
}

// Squared distance between segments p1-q1 and p2-q2 (closest points by
// clamping the line parameters, degenerate segments included).
btScalar SegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    // s and t run from 0 to 1 along the first and second segment. Example: (0,0,0)-(0,2,0) against
    // (1,1,0)-(1,3,0) is parallel, so s starts at 0 and t = -2/4 is below 0; t becomes 0, s
    // becomes 2/4, and the squared distance is 1.
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    constexpr btScalar eps = 1e-12f;
    btScalar s = 0.0f, t = 0.0f;
    // Both segments are points, as for two capsules without a cylinder; the divisions below would
    // divide by zero.
    if (a <= eps && e <= eps) return r.dot(r);
    if (a <= eps) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= eps) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            // For parallel segments denom is about 0 and any s would do as a start, so 0 is taken
            // and t follows from it.
            s = denom > eps ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            // Clamping t moves the closest point on the second segment to an end, so s has to be
            // solved again for that end.
            if (t < 0.0f) {
                t = 0.0f;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1.0f) {
                t = 1.0f;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    const btVector3 gap = (p1 + d1 * s) - (p2 + d2 * t);
    return gap.dot(gap);
}

}  // namespace

CapsulePairAlgorithm::CapsulePairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                           const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           btCollisionAlgorithmCreateFunc& general)
    : btActivatingCollisionAlgorithm(ci, body0, body1), _createGeneral(general), _reach(Reach(body0, body1)) {}

CapsulePairAlgorithm::~CapsulePairAlgorithm() { DropGeneral(); }

// The memory belongs to the dispatcher, so the destructor is called by hand and the block is given
// back; plain delete would be wrong. Clearing the pointer lets processCollision create a new one
// later.
void CapsulePairAlgorithm::DropGeneral() {
    if (!_general) return;
    _general->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(_general);
    _general = nullptr;
}

btScalar CapsulePairAlgorithm::Gap(const btCapsuleShape& a, const btTransform& poseA, const btCapsuleShape& b,
                                   const btTransform& poseB) {
    btVector3 p1, q1, p2, q2;
    Segment(a, poseA, p1, q1);
    Segment(b, poseB, p2, q2);
    return btSqrt(SegmentDistance2(p1, q1, p2, q2)) - a.getRadius() - b.getRadius();
}

void CapsulePairAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (_general) _general->getAllContactManifolds(manifolds);
}

void CapsulePairAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                            const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                            btManifoldResult* result) {
    const auto& a = *static_cast<const btCapsuleShape*>(body0->getCollisionShape());
    const auto& b = *static_cast<const btCapsuleShape*>(body1->getCollisionShape());
    const btScalar reach = _reach + (result ? result->m_closestPointDistanceThreshold : 0.0f);
    const bool near = Gap(a, body0->getWorldTransform(), b, body1->getWorldTransform()) <= reach;
    if (!_general) {
        if (!near) return;
        btCollisionAlgorithmConstructionInfo ci;
        ci.m_dispatcher1 = m_dispatcher;
        _general = _createGeneral.CreateCollisionAlgorithm(ci, body0, body1);
    }
    _general->processCollision(body0, body1, info, result);
    if (near) return;
    // Clear of each other: the manifold goes once it holds no point.
    btManifoldArray& manifolds = bullet::ScratchManifolds();
    _general->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
        if (manifolds[i]->getNumContacts()) return;
    }
    DropGeneral();
}

btCollisionAlgorithm* CapsulePairAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The general creator is kept by reference, so it must be set before the first pair is made
    // and outlive all of these algorithms.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsulePairAlgorithm));
    return new (memory) CapsulePairAlgorithm(ci, body0, body1, *general);
}

}  // namespace platform
