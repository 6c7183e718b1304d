#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/RenderRegistry.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace platform {

// A burst emitter: Play() throws out a burst of particles (and, when
// `emitRate` is set, keeps emitting until Stop()). Stop() ends the emission
// and lets live particles finish; Clear() removes them at once. Particles live
// in world space, so an effect detached from a rocket keeps its sparks where
// they flew. The simulation uses its own random stream, so drawing effects
// never changes the game's random sequence.
class ParticleSystem : public Component {
public:
    enum class EmitShape : std::uint8_t { Sphere, Hemisphere, Cone, Ring };
    enum class Look : std::uint8_t { Soft = 0, Square = 1, Spark = 2 };

    struct Settings {
        int burstCount = 24;
        float emitRate = 0.0f;  // particles per second while playing; 0 = burst only
        float lifetimeMin = 0.5f, lifetimeMax = 0.9f;
        float speedMin = 2.0f, speedMax = 5.0f;
        float sizeMin = 0.15f, sizeMax = 0.3f;
        float sizeAtEnd = 0.0f;  // share of the start size at the end of life
        Color colorA = Color::White();
        Color colorB = Color::White();
        float fadeOut = 0.4f;  // last share of the life over which alpha falls to 0
        glm::vec3 gravity{0.0f, -9.8f, 0.0f};
        float drag = 0.0f;  // per second
        EmitShape shape = EmitShape::Sphere;
        float coneAngle = 30.0f;  // degrees, for Cone
        float radius = 0.0f;      // spawn radius
        float spin = 0.0f;        // radians per second, random sign
        Look look = Look::Soft;
        bool inward = false;  // Ring: fly towards the centre (the magnet's pull)
    };

    Settings settings;
    bool playOnAwake = false;

    ~ParticleSystem() override { RenderRegistry<ParticleSystem>::Remove(this); }

    // Plays (or replays) this effect and, with `withChildren`, every effect
    // below it in the hierarchy.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return _playing; }
    // Playing or with live particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    std::size_t ParticleCount() const { return _particles.size(); }

    // Advances the particles by `dt` seconds (Update does it with game time).
    void Simulate(float dt);

    struct Particle {
        glm::vec3 position, velocity;
        float age, lifetime, size, rotation, spin;
        Color color;
    };
    const std::vector<Particle>& Particles() const { return _particles; }

    void Awake() override;
    void OnEnable() override { RenderRegistry<ParticleSystem>::Add(this); }
    void OnDisable() override { RenderRegistry<ParticleSystem>::Remove(this); }
    void Update() override;

private:
    friend class RenderRegistry<ParticleSystem>;
    void Emit(int count);
    float Random01();
    void ForEach(bool withChildren, void (ParticleSystem::*fn)());
    void PlaySelf();
    void StopSelf() { _playing = false; }
    void ClearSelf() { _particles.clear(); }

    int _registryIndex = -1;
    std::vector<Particle> _particles;
    bool _playing = false;
    float _emitDebt = 0.0f;
    std::uint64_t _rng = 0;
};

// Ready-made looks for the game's effects.
class ParticlePresets {
public:
    static ParticleSystem::Settings Collect();      // sparkles out of the hole
    static ParticleSystem::Settings Magnet();       // a ring pulled inwards, continuous
    static ParticleSystem::Settings Explosion();    // fire and smoke
    static ParticleSystem::Settings GroundFlash();  // a flat flash where lightning strikes
    static ParticleSystem::Settings Confetti();     // the win shower
};

}  // namespace platform
