#pragma once
// A capsule resting on a box's top face, as every ragdoll part on the ground
// does, costs Bullet a GJK test per step. Over the top face the box acts as a
// half-space: each end of the capsule touches it or not, which is the same
// pair of contacts for a fraction of the work. A capsule clear of the box
// along one of the box's axes gets no test at all; anywhere else (sides,
// edges, deep inside) Bullet's general algorithm takes over. Internal to the
// physics.

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

namespace platform {

class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped, btCollisionAlgorithmCreateFunc& general);
    ~CapsuleBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* general = nullptr;  // Bullet's own for the pair
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* _manifold;  // capsule first, box second
    btCollisionAlgorithm* _general;
    bool _swapped;
};

}  // namespace platform
