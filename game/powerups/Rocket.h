#pragma once
#include "platform/core/Component.h"

namespace platform {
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

    void Update() override;

private:
    void Explode();

    float _speed = 20.0f;
    platform::ParticleSystem* _explosion = nullptr;
    platform::Transform* _explosionWave = nullptr;
    bool _exploded = false;
};
