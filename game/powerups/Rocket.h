#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace platform

// One falling rocket: moves down its own axis and, below the ground, blasts
// every target within RocketRadius about (targets already collected or caught
// by the hole are left alone), then hands its explosion effect to the scene.
class Rocket : public platform::Component {
public:
    // Layers 8 and 9 of the project: the blast's reach.
    static constexpr int BlastLayerMask = 768;
    static constexpr float ExplosionLifetime = 2.0f;

    struct Wiring {
        float speed = 20.0f;
        platform::ParticleSystem* explosion = nullptr;  // a child until the blast
        platform::Transform* explosionWave = nullptr;   // inside the explosion, scaled to the radius
    };
    // Set before the first frame.
    void Configure(const Wiring& wiring);

    // A kept rocket is switched off after its blast (in that frame's late
    // update) instead of destroyed, and its explosion waits for
    // SwitchOffExplosionIfDue instead of a delayed destruction: its creator
    // can launch it again.
    void SetKept(bool kept) { _kept = kept; }
    // Kept, landed and its explosion over and back in place.
    bool IsReady() const;
    // The explosion's switch-off and return to the rocket, once its
    // ExplosionLifetime is up.
    void SwitchOffExplosionIfDue();
    // Sends a ready rocket down again from `position`, as a new one: its
    // trail restarted, its blast's effects cleared.
    void Relaunch(const glm::vec3& position);

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Explode();

    float _speed = 20.0f;
    platform::ParticleSystem* _explosion = nullptr;
    platform::Transform* _explosionWave = nullptr;
    bool _exploded = false;
    bool _kept = false;
    float _explosionOffAt = -1.0f;  // game time; below 0: not out in the world
    platform::Ref<platform::GameObject> _explosionObject;
    // The explosion's local pose as built, under the rocket.
    glm::vec3 _explosionPosition{0.0f};
    glm::quat _explosionRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _explosionScale{1.0f};
};
