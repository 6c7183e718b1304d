#pragma once
#include "platform/core/Component.h"

namespace platform {
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace platform

// The visible shock wave of a blast: hidden until its explosion plays, then a
// flat ring that spreads to the wave's scale and fades.
class ShockWaveView : public platform::Component {
public:
    static constexpr float SpreadSeconds = 0.45f;

    void Configure(platform::ParticleSystem* explosion, platform::Transform* ring, platform::MeshRenderer* renderer);
    void Update() override;
    // A kept rocket's explosion shown again: hidden until it plays again.
    void OnEnable() override;

private:
    platform::ParticleSystem* _explosion = nullptr;
    platform::Transform* _ring = nullptr;
    platform::MeshRenderer* _renderer = nullptr;
    float _age = -1.0f;  // below 0: not yet blasted
};
