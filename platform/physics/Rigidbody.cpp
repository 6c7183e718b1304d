/*
 * Holds one body's settings in plain fields and mirrors them into a Bullet body made at
 * construction, so setters work whether or not it is in the world. Values Bullet can take in place
 * are written straight to that body; changes to how it takes part go through the physics system's
 * BodyChanged. Awake fetches that system, so it has to run before OnEnable. Forces are dropped for
 * kinematic bodies and bodies outside the world, and otherwise wake the body.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

using bullet::ToBt;
using bullet::ToGlm;

// No motion state, so poses are read from and written to the body itself. There is no shape yet,
// and Bullet treats zero inertia as no response to torque.
Rigidbody::Rigidbody() {
    btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, nullptr, btVector3(0, 0, 0));
    _body = MakeSlab<btRigidBody>(info);
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::Awake() { _system = &PhysicsSystem::Get(); }
void Rigidbody::OnEnable() { _system->BodyChanged(*this); }
void Rigidbody::OnDisable() { _system->BodyChanged(*this); }
void Rigidbody::OnDestroy() { _system->BodyDestroyed(*this); }

void Rigidbody::SetMass(float mass) {
    // Kept above zero because Bullet takes a mass of 0 to mean an immovable body.
    _mass = std::max(1e-4f, mass);
    if (!_inWorld) return;
    // A dynamic body in the world takes its new mass where it is: no trip
    // out of the world, so its contacts and trigger pairs stay and it sleeps on.
    if (!_isKinematic && _primary && _primary->_shape) {
        // Inertia depends on both shape and mass, so it is computed anew. The world tensor is
        // derived from the local one, hence the update comes after setMassProps.
        btVector3 inertia(0, 0, 0);
        _primary->_shape->calculateLocalInertia(_mass, inertia);
        _body->setMassProps(_mass, inertia);
        _body->updateInertiaTensor();
        return;
    }
    _system->BodyChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::clamp(drag, 0.0f, 1.0f);
    // Bullet sets both dampings in one call, so the stored angular value is passed along to keep
    // it.
    _body->setDamping(_drag, _angularDrag);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::clamp(drag, 0.0f, 1.0f);
    _body->setDamping(_drag, _angularDrag);
}

void Rigidbody::SetUseGravity(bool use) {
    if (_useGravity == use) return;
    _useGravity = use;
    if (_inWorld) _system->BodyChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    // Before Awake there is no system to tell; the flag is just stored, and OnEnable reports the
    // body later.
    if (_system && HasAwoken()) _system->BodyChanged(*this);
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
    _linearSleep = std::max(0.0f, linear);
    _angularSleep = std::max(0.0f, angular);
    _body->setSleepingThresholds(_linearSleep, _angularSleep);
}

void Rigidbody::SetFriction(float friction) {
    _friction = std::max(0.0f, friction);
    _body->setFriction(_friction);
}

void Rigidbody::SetRollingFriction(float friction) {
    _rollingFriction = std::max(0.0f, friction);
    _body->setRollingFriction(_rollingFriction);
    _body->setSpinningFriction(_rollingFriction);
}

glm::vec3 Rigidbody::GetVelocity() const { return ToGlm(_body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const glm::vec3& v) {
    _body->setLinearVelocity(ToBt(v));
    // Bullet does not wake a body when its velocity is set, and a sleeping one would not move. A
    // zero velocity leaves a sleeper asleep.
    if (_inWorld && !_isKinematic && glm::dot(v, v) > 0.0f) _body->activate(true);
}

glm::vec3 Rigidbody::GetAngularVelocity() const { return ToGlm(_body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    _body->setAngularVelocity(ToBt(w));
    if (_inWorld && !_isKinematic && glm::dot(w, w) > 0.0f) _body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!_inWorld || _isKinematic) return;
    switch (mode) {
        case ForceMode::Force: _body->applyCentralForce(ToBt(force)); break;
        // Bullet divides by mass again: an acceleration of 3 on mass 2 is applied as force 6.
        case ForceMode::Acceleration: _body->applyCentralForce(ToBt(force * _mass)); break;
        case ForceMode::Impulse: _body->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: _body->setLinearVelocity(_body->getLinearVelocity() + ToBt(force)); break;
    }
    _body->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!_inWorld || _isKinematic) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: _body->applyTorque(t); break;
        // The inverse of the inverse inertia is the world inertia, which turns an angular
        // acceleration into the torque that causes it.
        case ForceMode::Acceleration: _body->applyTorque(_body->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: _body->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: _body->setAngularVelocity(_body->getAngularVelocity() + t); break;
    }
    _body->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    if (!_inWorld || _isKinematic) return;
    // Bullet wants the point of attack relative to the centre of mass, in world axes.
    btVector3 arm = ToBt(position - GetWorldCenterOfMass());
    switch (mode) {
        case ForceMode::Force: _body->applyForce(ToBt(force), arm); break;
        case ForceMode::Acceleration: _body->applyForce(ToBt(force * _mass), arm); break;
        case ForceMode::Impulse: _body->applyImpulse(ToBt(force), arm); break;
        // Scaled by mass, the impulse changes the linear velocity by exactly `force`; the spin it
        // adds still depends on the arm and the inertia.
        case ForceMode::VelocityChange: _body->applyImpulse(ToBt(force * _mass), arm); break;
    }
    _body->activate(true);
}

// Strength uses the distance to the real blast point, direction the lowered one. With force 100,
// radius 6, the blast at the origin, the body at (3, 0, 0) and modifier 4, falloff is 0.5 and the
// direction (0.6, 0.8, 0), giving (30, 40, 0).
void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!_inWorld || _isKinematic) return;
    glm::vec3 com = GetWorldCenterOfMass();
    float distance = glm::length(com - position);
    // A body exactly at the radius passes and gets zero force, but AddForce still wakes it.
    if (radius > 0.0f && distance > radius) return;
    float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    glm::vec3 from = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 away = com - from;
    float length = glm::length(away);
    // A body right on the lowered point has no direction away from it and is pushed straight up,
    // which also avoids dividing by zero.
    glm::vec3 dir = length > 1e-5f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::SetRestGroup(int group) {
    _restGroup = std::max(0, group);
    // Bullet's user index -1 is no group (see the physics' island rule).
    _body->setUserIndex2(_restGroup > 0 ? _restGroup : -1);
}

bool Rigidbody::IsSleeping() const { return _inWorld && _body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
    if (!_inWorld) return;
    // Velocities are cleared first, or the body would resume its old motion on waking.
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (_inWorld) _body->activate(true);
}

glm::vec3 Rigidbody::GetWorldCenterOfMass() const {
    // Bullet keeps a body's origin at its centre of mass. Outside the world that pose may be
    // stale, so the centre comes from the transform, or is the object's own origin when no
    // collider shapes the body.
    if (_inWorld) return ToGlm(_body->getWorldTransform().getOrigin());
    glm::vec3 center = _primary ? _primary->GetCenter() : glm::vec3(0.0f);
    return GetTransform().TransformPoint(center);
}

}  // namespace platform
