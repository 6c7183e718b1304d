#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/SlabAllocator.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace platform {

class CharacterJoint;
class Collider;
class ConstantForce;
class Rigidbody;

namespace detail {
// Two colliders that overlapped in the last step. Each collider lists its
// records (next/prev by side: 0 for a, 1 for b), so that one leaving the
// world finds its own pairs without a walk over everyone's.
struct PairRecord {
    Collider* a;
    Collider* b;
    std::uint64_t key;
    std::uint64_t lastStep;
    bool trigger;
    PairRecord* next[2] = {nullptr, nullptr};
    PairRecord* prev[2] = {nullptr, nullptr};
};
}  // namespace detail

// The Bullet world under the engine's physics components.
//
// Each physics step (OnPhysicsStep, after every FixedUpdate of the step):
//  1. transforms that changed since the last step are written to Bullet:
//     static and following colliders and kinematic bodies move there (a
//     kinematic body gets the velocity of that move), a dynamic body whose
//     transform was moved is teleported;
//  2. constant forces are added; the world steps once;
//  3. awake dynamic bodies write their pose to their transforms, parents first;
//  4. contact and trigger pairs are derived from Bullet's manifolds and the
//     callbacks delivered: exits first (also those of colliders disabled,
//     destroyed or moved to another layer since the last step), then enters,
//     then stays. A pair overlaps in a step when Bullet reports a penetrating
//     point; Stay comes every step it overlaps, the first one included. Each
//     callback goes to the enabled components of the receiving collider's
//     object whose class overrides it (the others' would do nothing); a collider that leaves the world during delivery gets no more
//     callbacks of that step (its exit is delivered after the others).
//  A collider's own destruction delivers its pending exits at once, while it
//  still exists. Nothing is delivered twice.
//
// Changes to components (enable, kinematic, layer, size) reach Bullet at
// once, so queries see them; pair callbacks follow in the next step.
class PhysicsSystem final : public EngineSystem {
public:
    enum Kind : std::uint8_t { Static, Kinematic, Dynamic };

    PhysicsSystem();
    ~PhysicsSystem() override;

    // The current engine's physics, created on first use.
    static PhysicsSystem& Get();

    void OnPhysicsStep(float dt) override;
    void OnGameObjectLayerChanged(GameObject& object) override;
    // Lets go of the event lists' and the solver's spare room.
    void OnReleaseMemory() override;

    const PhysicsSettings& Settings() const { return _settings; }
    std::uint64_t StepCount() const { return _steps; }
    int BodiesInWorld() const;
    int CollidersInWorld() const { return _collidersInWorld; }

    // --- queries (see Physics for the documented entry points)
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                          float maxDistance, std::uint32_t layerMask,
                                          QueryTriggerInteraction triggers);
    void SphereCastAll(std::vector<RaycastHit>& hits, const glm::vec3& origin, float radius,
                       const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                       QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                         QueryTriggerInteraction triggers);
    // Writes changed transforms to Bullet (done before each step, and before
    // each query for the layers it asks about).
    void SyncTransforms(std::uint32_t layerMask = ~0u);

    // --- called by the components
    void ColliderChanged(Collider& c);   // enabled, disabled, trigger, size, layer
    void ColliderDestroyed(Collider& c);
    void RefilterPairs(Collider& c);     // its pairs are filtered again
    void BodyChanged(Rigidbody& rb);     // enabled, disabled, kinematic, mass
    void BodyDestroyed(Rigidbody& rb);
    void JointChanged(CharacterJoint& j);
    void JointDestroyed(CharacterJoint& j);
    void JointBound(bool bound);
    void BodiesMayMeet(Rigidbody& a, Rigidbody& b);  // a joint that kept them apart is gone
    void PrepareShape(Collider& c);
    std::size_t ShapesKept() const;  // shared Bullet shapes, held or kept for reuse  // sets aside (or gives back) one constraint's room
    void AddConstantForce(ConstantForce& f);
    void RemoveConstantForce(ConstantForce& f);
    std::uint32_t NewSerial() { return ++_serials; }
    btDiscreteDynamicsWorld& World();

private:
    struct Impl;
    using PairRecord = detail::PairRecord;
    enum class EventType : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct PendingEvent {
        EventType type;
        Ref<Collider> receiver;
        Ref<Collider> other;
        std::uint32_t receiverGeneration;
        std::uint32_t otherGeneration;
        std::uint64_t pairKey;
        const void* manifold = nullptr;  // collision enters: where the contacts are
        std::uint64_t refilters = 0;     // _refilters when the manifold was seen
    };

    bool SeesTriggers(QueryTriggerInteraction q) const;
    static bool Accepts(const btCollisionObject* o, std::uint32_t mask, bool triggers);
    void ContactTest(btCollisionObject& probe, std::uint32_t layerMask, bool triggers,
                     std::vector<std::pair<Collider*, glm::vec3>>& out);
    void RemoveFromWorld(Collider& c);
    void AddOwnObject(Collider& c);
    void RebuildBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void UpdateJointsOf(Rigidbody& rb);
    void UpdateJoint(CharacterJoint& j);
    void TakeOutConstraint(CharacterJoint& j);  // out of the world, kept
    void DropConstraint(CharacterJoint& j);
    void EnsureShape(Collider& c);
    void PrepareShapes();
    void AddMover(Collider& c);
    void CountDynamic(int layer, int change);
    void RemoveMover(Collider& c);
    void DropPairsOf(Collider& c);
    static void LinkPair(PairRecord& p);
    static void UnlinkPair(PairRecord& p);
    void DeriveEvents();
    void Deliver();
    void DeliverOne(const PendingEvent& e);
    void WriteBack();
    void Sync(std::uint32_t layerMask, bool stepping);

    std::unique_ptr<Impl> _impl;
    // A shape query's contacts, kept with their room from query to query.
    std::vector<std::pair<Collider*, glm::vec3>> _probeHits[2];
    PhysicsSettings _settings;
    std::uint64_t _steps = 0;
    std::uint32_t _serials = 0;
    int _collidersInWorld = 0;
    // Follow their transforms; by layer, so that a query brings only the
    // layers it looks at up to date (a figure's probe for props, say).
    std::array<std::vector<Collider*>, 32> _movers;
    std::vector<Collider*> _toPrepare;  // shapes to find, a batch a step
    std::vector<Rigidbody*> _dynamic;    // dynamic bodies in the world
    std::array<int, 32> _dynamicOnLayer{};  // how many of them by layer
    std::uint32_t _dynamicLayers = 0;       // the layers with one
    const std::vector<Rigidbody*> _noBodies;
    std::vector<ConstantForce*> _constantForces;
    std::vector<CharacterJoint*> _joints;
    // Pairs come and go every step: their nodes come from the size slabs,
    // where a freed one is the next one's.
    std::unordered_map<std::uint64_t, PairRecord, std::hash<std::uint64_t>, std::equal_to<std::uint64_t>,
                       SmallAllocator<std::pair<const std::uint64_t, PairRecord>>>
        _pairs;
    std::vector<PendingEvent> _pendingExits;
    std::vector<PendingEvent> _stepExits, _stepEnters, _stepStays;  // a step's events, from DeriveEvents
    std::vector<PendingEvent> _deliverBatch;                        // scratch of Deliver
    std::vector<ContactPoint> _contactScratch;                      // the room of DeliverOne's contacts
    std::vector<Collider*> _rescaled;                               // the room of Sync's
    bool _delivering = false;
    std::uint64_t _refilters = 0;  // pair refreshes so far (they free manifolds)
    int _maxDepth = 0;
};

}  // namespace platform
