/*
 * Builds a Bullet world with a static ground and a set of jointed capsule figures, then steps it
 * at a fixed rate. The constructor sets up the world and hands each drop pose to AddRagdoll, which
 * walks the bone table, makes one body per bone through AddBody and joins it to its parent. Bullet
 * is given raw pointers only, so the scene keeps shapes, bodies and constraints alive for as long
 * as the world refers to them. After construction a caller alternates Step with AwakeBodies to
 * follow how the pile settles.
 */
#pragma once
// The ragdoll drop built straight on Bullet, with no engine in between: the
// yardstick the engine's own physics is measured against.

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <memory>
#include <vector>

#include "RagdollDrop.h"
#include "app/prefabs/FigureRig.h"

namespace bench {

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
// Bullet's constructor takes w last, while glm's four-float constructor takes it first, so the
// components are passed by name.
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

// A capsule's long axis is y in Bullet; this turns y onto the wanted axis.
inline glm::quat CapsuleAxisRotation(int direction) {
    // Turning by -90 degrees about z carries +y onto +x; below, +90 degrees about x carries +y
    // onto +z.
    if (direction == 0) return glm::angleAxis(glm::radians(-90.f), glm::vec3(0, 0, 1));
    if (direction == 2) return glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0));
    return glm::quat(1, 0, 0, 0);
}

class RawRagdollScene {
public:
    explicit RawRagdollScene(const DropSettings& settings) {
        _config = std::make_unique<btDefaultCollisionConfiguration>();
        _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
        _broadphase = std::make_unique<btDbvtBroadphase>();
        _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(),
                                                           _solver.get(), _config.get());
        _world->setGravity(btVector3(0, -9.81f, 0));
        _world->getSolverInfo().m_numIterations = settings.solverIterations;
        // This is a Bullet global shared by every world in the process, which is why the
        // destructor sets it back to 2.
        gDeactivationTime = settings.deactivationTime;

        // Bullet boxes take half extents: 0.5 high and centred at y = -0.5, the ground has its top
        // face at y = 0.
        auto ground = std::make_unique<btBoxShape>(btVector3(GroundHalfSize, 0.5f, GroundHalfSize));
        AddBody(0.f, ground.get(), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)),
                settings);
        _shapes.push_back(std::move(ground));

        for (const DropPose& pose : DropPoses(settings.ragdolls)) AddRagdoll(pose, settings);
    }

    ~RawRagdollScene() {
        // Constraints go first because they refer to the bodies. Both must leave the world here:
        // the members below the world are destroyed before it, and its own destructor still visits
        // the bodies it holds.
        for (auto& c : _constraints) _world->removeConstraint(c.get());
        for (auto& b : _bodies) _world->removeRigidBody(b.get());
        gDeactivationTime = 2.f;
    }

    // Passing FixedStep as the substep too gives exactly one substep per call; Bullet's default of
    // 1/60 s would advance less than the 0.02 s asked for.
    void Step() { _world->stepSimulation(FixedStep, 1, FixedStep); }

    int AwakeBodies() const {
        int n = 0;
        for (const auto& b : _bodies) n += b->isActive() && !b->isStaticObject() ? 1 : 0;
        return n;
    }

private:
    btRigidBody* AddBody(float mass, btCollisionShape* shape, const btTransform& pose,
                         const DropSettings& settings) {
        btVector3 inertia(0, 0, 0);
        // Zero mass keeps zero inertia, which Bullet treats as a static body.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // With no motion state, the start pose comes from m_startWorldTransform.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_linearDamping = settings.linearDamping;
        info.m_angularDamping = settings.angularDamping;
        info.m_linearSleepingThreshold = settings.linearSleep;
        info.m_angularSleepingThreshold = settings.angularSleep;
        info.m_friction = settings.friction;
        auto body = std::make_unique<btRigidBody>(info);
        _world->addRigidBody(body.get());
        _bodies.push_back(std::move(body));
        return _bodies.back().get();
    }

    void AddRagdoll(const DropPose& pose, const DropSettings& settings) {
        std::array<glm::vec3, FigureRig::BoneCount> bonePos{};
        std::array<glm::quat, FigureRig::BoneCount> boneRot{};
        std::array<btRigidBody*, FigureRig::BoneCount> bodies{};
        // A parent must come before its children in the table, since its position, rotation and
        // body are read here.
        for (int i = 0; i < FigureRig::BoneCount; ++i) {
            const FigureBone& bone = FigureRig::Bones[i];
            glm::vec3 parentPos = bone.parent < 0 ? pose.position : bonePos[bone.parent];
            glm::quat parentRot = bone.parent < 0 ? pose.rotation : boneRot[bone.parent];
            bonePos[i] = parentPos + parentRot * bone.localPosition;
            boneRot[i] = parentRot;

            const FigureCapsule& c = bone.capsule;
            // Bullet's capsule height excludes the two caps: radius 0.1 and full height 0.5 give
            // 0.3.
            auto shape = std::make_unique<btCapsuleShape>(c.radius, c.height - 2 * c.radius);
            glm::vec3 bodyPos = bonePos[i] + boneRot[i] * c.center;
            glm::quat bodyRot = boneRot[i] * CapsuleAxisRotation(c.direction);
            bodies[i] = AddBody(bone.mass, shape.get(),
                                btTransform(ToBt(bodyRot), ToBt(bodyPos)), settings);
            _shapes.push_back(std::move(shape));

            if (bone.parent < 0) continue;
            // The joint frame in world space, then in each body's frame.
            const FigureJoint& j = bone.joint;
            bool hinge = j.swing1 == 0.f && j.swing2 == 0.f;
            glm::vec3 x = glm::normalize(j.axis), y = glm::normalize(j.swingAxis);
            glm::vec3 z = glm::cross(x, y);
            // Both column orders are cyclic, so the basis stays right-handed, as quat_cast needs.
            glm::mat3 basis = hinge ? glm::mat3(y, z, x) : glm::mat3(x, y, z);  // hinge turns about z
            glm::quat jointRot = boneRot[i] * glm::quat_cast(basis);
            // Twist limits of -20 and 70 degrees give a middle of 25 and a span of 45 to either
            // side.
            float mid = glm::radians(0.5f * (j.lowTwist + j.highTwist));
            float span = glm::radians(0.5f * (j.highTwist - j.lowTwist));
            btTransform world(ToBt(jointRot), ToBt(bonePos[i]));
            btTransform inA = bodies[bone.parent]->getWorldTransform().inverse() * world;
            btTransform inB = bodies[i]->getWorldTransform().inverse() * world;
            std::unique_ptr<btTypedConstraint> constraint;
            if (hinge) {
                // Negating the limits also swaps them, so the lower one still comes first: 0 to 90
                // becomes -90 to 0.
                auto h = std::make_unique<btHingeConstraint>(*bodies[bone.parent], *bodies[i], inA, inB);
                // Bullet measures this hinge's angle against our twist sense.
                h->setLimit(glm::radians(-j.highTwist), glm::radians(-j.lowTwist));
                constraint = std::move(h);
            } else {
                // Centre the twist range on the parent's frame: Bullet's twist span is symmetric.
                inA.setRotation(inA.getRotation() * btQuaternion(btVector3(1, 0, 0), mid));
                auto ct = std::make_unique<btConeTwistConstraint>(*bodies[bone.parent], *bodies[i], inA, inB);
                // Bullet's first swing span is about the frame's z and its second about y, hence
                // swing2 before swing1.
                ct->setLimit(glm::radians(j.swing2), glm::radians(j.swing1), span);
                constraint = std::move(ct);
            }
            // True turns off collision between the two joined bodies; siblings share no constraint
            // and are handled below.
            _world->addConstraint(constraint.get(), true);
            _constraints.push_back(std::move(constraint));
        }
        // As in the figure: parts hanging from the same bone do not meet.
        for (int i = 1; i < FigureRig::BoneCount; ++i) {
            for (int j = i + 1; j < FigureRig::BoneCount; ++j) {
                if (FigureRig::Bones[i].parent == FigureRig::Bones[j].parent) {
                    bodies[i]->setIgnoreCollisionCheck(bodies[j], true);
                    bodies[j]->setIgnoreCollisionCheck(bodies[i], true);
                }
            }
        }
        // A push so that the figures tumble instead of toppling like planks.
        bodies[FigureRig::Hips]->setLinearVelocity(ToBt(pose.velocity));
        bodies[FigureRig::Hips]->setAngularVelocity(ToBt(pose.spin));
    }

    // Declaration order matters: members are destroyed in reverse, so the world goes before the
    // solver, broadphase, dispatcher and configuration it uses.
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> _constraints;
};

}  // namespace bench
