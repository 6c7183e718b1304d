#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/SlabAllocator.h"
#include "platform/physics/ShapeCache.h"

class btCollisionShape;
class btCollisionObject;

namespace platform {

class PhysicsSystem;
class Rigidbody;
namespace detail {
struct PairRecord;
}

// A collision volume on a game object, on the object's layer.
//
// Roles (decided by the physics each time something changes):
//  - the first enabled collider on an object with a Rigidbody shapes that
//    body (it moves with it, or the body follows the transform when kinematic);
//  - any other collider follows its transform each physics step: static when
//    neither its object nor an ancestor has a Rigidbody, otherwise it counts
//    as kinematic (it belongs to a moving thing).
// Two static colliders never meet, triggers included: give a collider that
// moves a kinematic Rigidbody (on itself or an ancestor) so that it is seen.
//
// A trigger detects overlaps without pushing. OnTriggerEnter/Stay/Exit and
// OnCollisionEnter go to the enabled components of both colliders' objects,
// after each physics step (see PhysicsSystem for the exact rules).
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);

    const glm::vec3& GetCenter() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The live Rigidbody on this object, else on the nearest ancestor.
    Rigidbody* GetAttachedRigidbody() const;

    // In the physics world now (enabled on an active object, after Awake).
    bool IsInWorld() const { return _bullet != nullptr; }
    // World-space bounds of the collider as the physics sees it.
    void GetBounds(glm::vec3& min, glm::vec3& max) const;

    // These two never meet (no contact, no trigger callbacks), or meet again.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

    // Has its Bullet shape found for its size and scale within the next
    // physics steps (a few hundred colliders a step, so a load costs nothing):
    // a collider that waits out of the world, a ragdoll's part until its
    // figure falls, then enters it without allocating.
    void PrepareShape();
    bool IsIgnoring(const Collider& other) const;

protected:
    Collider();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The Bullet shape for a lossy scale; its own axes are the object's.
    virtual ShapeKey ShapeFor(const glm::vec3& scale) const = 0;
    // Subclasses call this when their size changes.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    PhysicsSystem* _system = nullptr;
    bool _isTrigger = false;
    glm::vec3 _center{0.0f};

    // Managed by PhysicsSystem.
    std::shared_ptr<btCollisionShape> _shape;  // shared with colliders of the same size
    glm::vec3 _shapeScale{1.0f};
    SlabPtr<btCollisionObject> _own;  // used when this collider shapes no body
    Rigidbody* _primaryOf = nullptr;          // the body this collider shapes
    btCollisionObject* _bullet = nullptr;     // what is in the world for it, or null
    std::uint32_t _serial = 0;                // dense id for pair keys
    std::uint32_t _worldGeneration = 0;       // bumped whenever it leaves the world
    detail::PairRecord* _firstPair = nullptr;  // the physics system's pair records naming it
    std::uint32_t _syncedVersion = 0;         // transform version last written to Bullet
    std::uint8_t _kind = 0;                   // PhysicsSystem::Kind
    int _layerInWorld = 0;
    int _moverSlot = -1;
    int _prepareSlot = -1;  // in the physics system's list of shapes to find
    int _moverLayer = 0;  // which of the system's mover lists holds it
    int _stillSteps = 0;  // kinematic body: steps without a move, -1 once asleep
    std::vector<Collider*> _ignored;  // pairs that never meet, both sides listed
};

}  // namespace platform
