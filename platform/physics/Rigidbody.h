#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/SlabAllocator.h"
#include "platform/physics/ForceMode.h"

class btRigidBody;

namespace platform {

class CharacterJoint;
class Collider;
class PhysicsSystem;

// A body moved by the physics. It takes part once it has an enabled collider
// on its own object (the first one shapes it); without one it costs nothing.
//
// Dynamic bodies write their pose to the transform after each step; moving
// the transform yourself teleports them (velocity kept). Kinematic bodies
// follow their transform and push dynamic ones; they fall asleep while they
// stand still and wake when moved. Forces act on dynamic bodies in the world
// only; Force and Acceleration modes act over the next physics step.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float GetMass() const { return _mass; }
    void SetMass(float mass);
    float GetDrag() const { return _drag; }
    void SetDrag(float drag);  // linear damping, 0..1 of velocity lost per second
    float GetAngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool GetUseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    // Speeds below which, held for the world's deactivation time, the body sleeps.
    void SetSleepThresholds(float linear, float angular);
    float GetFriction() const { return _friction; }
    void SetFriction(float friction);
    // Resistance to rolling and to spinning on a contact: round bodies (a
    // capsule lying on its side) otherwise roll and turn for ever.
    float GetRollingFriction() const { return _rollingFriction; }
    void SetRollingFriction(float friction);

    glm::vec3 GetVelocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 GetAngularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& w);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    // A blast at `position`: pushes away from it, scaled down linearly from
    // full strength at the centre to nothing at `radius` (radius 0: full
    // strength at any distance). Measured to the body's centre of mass; the
    // upwards modifier lifts the blast point by that much below the body.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Bodies of one rest group (the parts of a ragdoll) fall asleep and wake
    // together; another group's bodies lying against them neither keep them
    // awake nor are kept awake by them, though a touch from an awake one wakes
    // them. 0, the default, is no group: such a body rests with whatever it
    // touches, as usual.
    void SetRestGroup(int group);
    int GetRestGroup() const { return _restGroup; }

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // Centre of mass in world space (the shaping collider's centre).
    glm::vec3 GetWorldCenterOfMass() const;
    bool IsInWorld() const { return _inWorld; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class CharacterJoint;

    PhysicsSystem* _system = nullptr;
    SlabPtr<btRigidBody> _body;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _linearSleep = 0.8f, _angularSleep = 1.0f;
    float _friction = 0.5f;
    float _rollingFriction = 0.0f;
    bool _useGravity = true;
    bool _isKinematic = false;
    int _restGroup = 0;

    // Managed by PhysicsSystem.
    Collider* _primary = nullptr;
    bool _inWorld = false;
    int _dynamicSlot = -1;
    int _depth = 0;
    std::vector<Rigidbody*> _noCollisionWith;  // joined without collision
    std::vector<CharacterJoint*> _joints;      // joints at either end
};

}  // namespace platform
