/*
 * Joins two bodies by recording their relative rest pose and listing the joint on both, then
 * reports each change to PhysicsSystem, which holds the constraint. Awake has to come first,
 * because the enable, disable and destroy callbacks use _system unchecked. Bind and Unbind are a
 * pair: Unbind works from _boundTo, the body Bind really used, and not from _connected.
 */
#include "platform/physics/CharacterJoint.h"

#include <algorithm>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::Awake() {
    _system = &PhysicsSystem::Get();
    _body = GetComponent<Rigidbody>();
    Bind();
}

void CharacterJoint::OnEnable() { _system->JointChanged(*this); }
void CharacterJoint::OnDisable() { _system->JointChanged(*this); }
void CharacterJoint::OnDestroy() { _system->JointDestroyed(*this); }

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    if (_connected.Get() == body) return;
    // Before Awake there is no system or own body to bind with, so the reference is only stored
    // and Awake binds it.
    if (!HasAwoken()) {
        _connected.Reset(body);
        return;
    }
    Unbind();
    _connected.Reset(body);
    Bind();
    _system->JointChanged(*this);
}

void CharacterJoint::Bind() {
    Rigidbody* other = _connected.Get();
    // Returning here leaves _bound false, which makes a later Unbind do nothing.
    if (!_body || !other || other == _body) return;
    // The rest pose: where this object sits in the connected one's frame now.
    const Transform& own = GetTransform();
    const Transform& con = other->GetTransform();
    _anchorInConnected = con.InverseTransformPoint(own.TransformPoint(anchor));
    _restRotation = glm::inverse(con.GetRotation()) * own.GetRotation();

    _boundTo = other;
    _bound = true;
    _system->JointBound(true);
    _body->_joints.push_back(this);
    other->_joints.push_back(this);
    if (!enableCollision) {
        _body->_noCollisionWith.push_back(other);
        other->_noCollisionWith.push_back(_body);
    }
}

bool CharacterJoint::IsHinge() const { return swing1Limit == 0.0f && swing2Limit == 0.0f; }

glm::quat CharacterJoint::FrameInOwn() const {
    // Twist along x (a hinge turns about z), as Bullet wants.
    glm::vec3 twist = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    glm::vec3 swing = swingAxis - twist * glm::dot(swingAxis, twist);
    // A swingAxis that is zero or parallel to the twist leaves nothing after the projection, so a
    // world-independent substitute is taken: y, or x when the twist itself lies near y.
    if (glm::length(swing) < 1e-6f) {
        swing = std::abs(twist.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        swing -= twist * glm::dot(swing, twist);
    }
    swing = glm::normalize(swing);
    // Both column orders are right-handed. With twist (1,0,0) and swing (0,1,0) the ball joint
    // gets the identity, while the hinge gets columns (0,1,0), (0,0,1), (1,0,0), which puts the
    // twist on z.
    glm::mat3 basis = IsHinge() ? glm::mat3(swing, glm::cross(twist, swing), twist)
                                : glm::mat3(twist, swing, glm::cross(twist, swing));
    return glm::quat_cast(basis);
}

void CharacterJoint::Unbind() {
    if (!_bound) return;
    _bound = false;
    _system->JointBound(false);
    _system->JointChanged(*this);  // drops the constraint
    // Removes one entry, not every match: two joints between the same bodies each add their own
    // _noCollisionWith entry, and one unbinding must leave the other's in place.
    auto erase = [](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    };
    if (!enableCollision && _body && _boundTo) _system->BodiesMayMeet(*_body, *_boundTo);
    if (_body) {
        erase(_body->_joints, this);
        if (!enableCollision) erase(_body->_noCollisionWith, _boundTo);
    }
    if (_boundTo) {
        erase(_boundTo->_joints, this);
        if (!enableCollision) erase(_boundTo->_noCollisionWith, _body);
    }
    _boundTo = nullptr;
}

}  // namespace platform
