#pragma once
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class btTypedConstraint;

namespace platform {

class PhysicsSystem;
class Rigidbody;

// A ball joint with limits, for ragdolls: joins the Rigidbody on this object
// to `connectedBody` at `anchor` (this object's space). `axis` is the twist
// axis, `swingAxis` the first swing axis; swing1 turns about swingAxis,
// swing2 about axis x swingAxis. With both swing limits 0 it is a hinge about
// `axis` between the twist limits. Angles in degrees.
//
// The rest pose is the pose when the joint wakes or gets its connected body
// (build the ragdoll at its bind pose); axes and limits are read whenever the
// joint starts acting. The joint acts only while both bodies are in the world and one
// of them is dynamic. Joined bodies do not collide unless enableCollision.
class CharacterJoint final : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Rigidbody* GetConnectedBody() const { return _connected.Get(); }
    void SetConnectedBody(Rigidbody* body);

    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
    bool enableCollision = false;

    bool IsActing() const { return _constraintInWorld; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    void Bind();
    bool IsHinge() const;
    glm::quat FrameInOwn() const;  // the joint's axes in this object's frame
    void Unbind();

    PhysicsSystem* _system = nullptr;
    Ref<Rigidbody> _connected;
    Rigidbody* _body = nullptr;       // on this object, found at Awake
    Rigidbody* _boundTo = nullptr;    // connected body the rest pose was taken against
    bool _bound = false;
    glm::vec3 _anchorInConnected{0.0f};   // connected object's local coordinates
    glm::quat _restRotation{1, 0, 0, 0};  // this object's rotation in the connected one's frame
    // Made the first time the joint acts, kept while it rests (a ragdoll
    // switched off and on again reuses it), dropped when its bodies change.
    // Its room is the physics system's, set aside when the joint binds.
    btTypedConstraint* _constraint = nullptr;
    bool _constraintInWorld = false;
};

}  // namespace platform
