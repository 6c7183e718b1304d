#pragma once
// Two capsules whose bounds overlap are a pair in Bullet's broadphase, and
// Bullet's general algorithm gives every such pair its own contact manifold
// (about a kilobyte) from the first step on. In a pile of ragdolls falling
// into the hole most pairs never touch: a crowd of them made tens of
// thousands of manifolds at once, most of them empty. This one measures the
// two capsules' segments first and keeps Bullet's algorithm, with its
// manifold, only while they are within contact distance; contacts come from
// Bullet's algorithm as before. Internal to the physics.

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

namespace platform {

class CapsulePairAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsulePairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                         const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc& general);
    ~CapsulePairAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Distance between the two capsules' surfaces (negative when they overlap).
    static btScalar Gap(const btCapsuleShape& a, const btTransform& poseA, const btCapsuleShape& b,
                        const btTransform& poseB);

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* general = nullptr;  // Bullet's own for the pair
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    void DropGeneral();

    btCollisionAlgorithmCreateFunc& _createGeneral;
    btCollisionAlgorithm* _general = nullptr;  // only while the capsules are close
    btScalar _reach;                           // see Reach in the source
};

}  // namespace platform
